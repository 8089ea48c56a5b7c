/*
 * Turns a picture into the bytes that bring the terminal up to date, by comparing it with a copy
 * of the last one drawn. Nothing is written here, yet the copy changes at once, so the caller must
 * send each returned string, in order. A resize drops the copy, and the next frame that fits is
 * then sent whole.
 */
#include "backends/term/term_display.h"

#include <algorithm>

namespace hoofbeat {

namespace {

// Unchanged cells between two changed ones are sent again when that is
// shorter than moving the cursor over them.
constexpr int longestResentGap = 6;

}  // namespace

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+2580 becomes e2 96 80.
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

void TermDisplay::resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    shown_.reset();
    tooSmallShown_ = false;
}

std::string TermDisplay::draw(const TermPicture& picture) {
    if (!fits(picture)) return tooSmall(picture);
    // A change between text and graphics needs a whole frame too, since the ink is sent only with
    // one.
    const bool whole = !shown_ || tooSmallShown_ || shown_->columns != picture.columns ||
                       shown_->rows != picture.rows || shown_->graphics != picture.graphics;
    if (!whole && *shown_ == picture) return {};
    tooSmallShown_ = false;
    // Margins in cells, added to 1-based positions: 80 columns in 100 give left = 10, so column 1
    // lands on 11.
    const int top = (rows_ - picture.rows) / 2;
    const int left = (columns_ - picture.columns) / 2;

    std::string out = terminal_.beginUpdate;
    out += terminal_.hideCursor;
    if (whole) {
        out += picture.graphics ? terminal_.graphicsInk : terminal_.textInk;
        out += terminal_.clearAll;
    }
    for (int row = 1; row <= picture.rows; ++row) {
        int column = 1;
        while (column <= picture.columns) {
            auto changed = [&](int c) {
                const char32_t cell = picture.at(row, c);
                // After the clear a blank cell is already right, so only the others are sent.
                return whole ? cell != U' ' : cell != shown_->at(row, c);
            };
            if (!changed(column)) {
                ++column;
                continue;
            }
            // A stretch of changed cells, taking in short unchanged gaps.
            int end = column;
            // With end at 10, a change at 17 (six unchanged cells between) joins the stretch; one
            // at 18 starts its own.
            for (int c = column + 1; c <= picture.columns && c - end <= longestResentGap + 1; ++c)
                if (changed(c)) end = c;
            out += terminal_.moveTo(top + row, left + column);
            for (int c = column; c <= end; ++c) appendUtf8(out, picture.at(row, c));
            column = end + 1;
        }
    }
    // Comes after the cells, whose output moves the cursor; a picture without one leaves it
    // hidden.
    if (picture.cursor) {
        out += terminal_.moveTo(top + (*picture.cursor)[0], left + (*picture.cursor)[1]);
        out += terminal_.showCursor;
    }
    out += terminal_.endUpdate;
    shown_ = picture;
    return out;
}

std::string TermDisplay::tooSmall(const TermPicture& picture) {
    // The request is sent once, until a resize or a picture that fits resets the flag.
    if (tooSmallShown_) return {};
    tooSmallShown_ = true;
    std::string message = "HOOFBEAT needs a terminal of " + std::to_string(picture.columns) + " x " +
                          std::to_string(picture.rows) + "; please make this one larger.";
    // Cut to the terminal's width, so that it stays on one row; being ASCII, a byte is a column.
    message.resize(std::min<std::size_t>(message.size(), static_cast<std::size_t>(std::max(columns_, 0))));
    std::string out = terminal_.beginUpdate;
    out += terminal_.hideCursor;
    out += terminal_.textInk;
    out += terminal_.clearAll;
    out += terminal_.moveTo(1, 1);
    out += message;
    out += terminal_.endUpdate;
    return out;
}

}  // namespace hoofbeat
