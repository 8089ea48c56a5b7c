/*
 * Keeps a grid of characters and a cursor that counts from 1, while the arrays behind it count
 * from 0. Writing in column 80 leaves the cursor at 81, and the next write takes the pending wrap
 * first; a move down from row 25 scrolls instead.
 */
#include "machine/text_screen.h"

#include <algorithm>

namespace hoofbeat {

namespace {

// Rotating carries the old top row to the bottom, so without the fill it would reappear there.
void scrollUp(TextScreen& screen) {
    std::rotate(screen.cells.begin(), screen.cells.begin() + 1, screen.cells.end());
    screen.cells.back().fill(' ');
}

void nextRow(TextScreen& screen) {
    screen.column = 1;
    if (screen.row == textRows) {
        scrollUp(screen);
    } else {
        ++screen.row;
    }
}

}  // namespace

void clearText(TextScreen& screen) {
    for (auto& row : screen.cells) row.fill(' ');
    screen.row = 1;
    screen.column = 1;
}

void moveCursor(TextScreen& screen, int row, int column) {
    screen.row = std::clamp(row, 1, textRows);
    screen.column = std::clamp(column, 1, textColumns);
}

std::array<int, 2> putCharacter(TextScreen& screen, unsigned char ch) {
    if (screen.column > textColumns) nextRow(screen);
    screen.cells[screen.row - 1][screen.column - 1] = ch;
    std::array<int, 2> cell{screen.row, screen.column};
    ++screen.column;
    return cell;
}

// A row's part at a time: the game blanks and writes whole rows often.
void putText(TextScreen& screen, std::string_view text) {
    while (!text.empty()) {
        // The wrap comes before room is measured: at column 81 room would be 0 and the loop would
        // not end. From column 78, five characters go as three, then two on the next row.
        if (screen.column > textColumns) nextRow(screen);
        const auto room = static_cast<std::size_t>(textColumns - screen.column + 1);
        const std::size_t count = std::min(room, text.size());
        std::copy_n(text.begin(), count, screen.cells[screen.row - 1].begin() + (screen.column - 1));
        screen.column += static_cast<int>(count);
        text.remove_prefix(count);
    }
}

void endLine(TextScreen& screen) { nextRow(screen); }

std::string rowText(const TextScreen& screen, int row) {
    const auto& cells = screen.cells[row - 1];
    return std::string(cells.begin(), cells.end());
}

}  // namespace hoofbeat
