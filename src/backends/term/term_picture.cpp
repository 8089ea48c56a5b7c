#include "backends/term/term_picture.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "machine/code_page_437.h"

namespace hoofbeat {

namespace {

constexpr char32_t brailleBlank = 0x2800;
// Bit of each dot of a braille character, by dot column and row.
constexpr unsigned brailleBits[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// The pixels of one text cell, a row to two bytes, cut where the screen ends.
std::string cellPixels(const GraphicsScreen& screen, int row, int column) {
    std::string key;
    const int top = (row - 1) * screen.cellHeight;
    const int left = (column - 1) * screen.cellWidth;
    for (int y = top; y < std::min(top + screen.cellHeight, screen.height); ++y) {
        unsigned bits = 0;
        for (int x = 0; x < screen.cellWidth; ++x) bits = (bits << 1) | (pixelAt(screen, left + x, y) ? 1u : 0u);
        key += static_cast<char>(bits >> 8);
        key += static_cast<char>(bits & 0xffu);
    }
    return key;
}

// The pixels of every character of the font in one cell size, and the
// character that each whole pattern shows.
struct GlyphCells {
    std::array<std::string, 256> pixelsOf;
    std::unordered_map<std::string, unsigned char> characterOf;
};

GlyphCells makeGlyphCells(char displayType) {
    GlyphCells glyphs;
    GraphicsScreen scratch = makeGraphicsScreen(displayType);
    for (int ch = 0; ch < 256; ++ch) {
        drawTextCell(scratch, 1, 1, static_cast<unsigned char>(ch));
        glyphs.pixelsOf[static_cast<std::size_t>(ch)] = cellPixels(scratch, 1, 1);
    }
    // Where characters share a pattern, the plainest stands for it: the
    // blank, then ASCII, then the rest.
    auto offer = [&glyphs](int ch) {
        glyphs.characterOf.emplace(glyphs.pixelsOf[static_cast<std::size_t>(ch)], static_cast<unsigned char>(ch));
    };
    offer(' ');
    for (int ch = 0x21; ch < 0x7f; ++ch) offer(ch);
    for (int ch = 0x80; ch < 0x100; ++ch) offer(ch);
    for (int ch = 0; ch < 0x20; ++ch) offer(ch);
    offer(0x7f);
    return glyphs;
}

const GlyphCells& glyphCellsFor(const GraphicsScreen& screen) {
    static const GlyphCells colour = makeGlyphCells('c');
    static const GlyphCells mono = makeGlyphCells('h');
    return screen.cellHeight >= 14 ? mono : colour;
}

// The character whose glyph the cell shows exactly, if any.
std::optional<unsigned char> glyphIn(const GraphicsScreen& screen, const TextScreen& text, int row, int column) {
    const GlyphCells& glyphs = glyphCellsFor(screen);
    const std::string pixels = cellPixels(screen, row, column);
    if (row <= textRows && column <= textColumns) {
        const unsigned char printed =
            text.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
        // A cell cut by the screen's edge matches on the part that shows.
        if (glyphs.pixelsOf[printed].compare(0, pixels.size(), pixels) == 0) return printed;
    }
    const auto found = glyphs.characterOf.find(pixels);
    if (found == glyphs.characterOf.end()) return std::nullopt;
    return found->second;
}

// The braille character of dot columns 2*dotColumn.. and rows 4*dotRow.. of
// a screen divided into dots of the given size in pixels (fractions spread).
char32_t brailleAt(const GraphicsScreen& screen, int dotColumn, int dotRow, int dotsAcross, int dotsDown) {
    unsigned bits = 0;
    for (int i = 0; i < 2; ++i) {
        const int dx = dotColumn * 2 + i;
        const int x0 = static_cast<int>(static_cast<long>(dx) * screen.width / dotsAcross);
        const int x1 = static_cast<int>(static_cast<long>(dx + 1) * screen.width / dotsAcross);
        for (int j = 0; j < 4; ++j) {
            const int dy = dotRow * 4 + j;
            const int y0 = static_cast<int>(static_cast<long>(dy) * screen.cellHeight * textRows / dotsDown);
            const int y1 = static_cast<int>(static_cast<long>(dy + 1) * screen.cellHeight * textRows / dotsDown);
            bool lit = false;
            for (int y = y0; y < y1 && !lit; ++y)
                for (int x = x0; x < x1 && !lit; ++x) lit = pixelAt(screen, x, y);
            if (lit) bits |= brailleBits[i][j];
        }
    }
    return bits == 0 ? U' ' : brailleBlank + bits;
}

}  // namespace

char32_t terminalCharacter(unsigned char ch) { return ch == 0 ? U' ' : codePage437[ch]; }

TermPicture textPicture(const TextScreen& text, bool cursorShown) {
    TermPicture picture{textColumns, textRows, {}, std::nullopt, false};
    picture.cells.reserve(static_cast<std::size_t>(textColumns * textRows));
    for (const auto& row : text.cells)
        for (unsigned char ch : row) picture.cells.push_back(terminalCharacter(ch));
    // After a character in column 80 the cursor waits there for the wrap.
    if (cursorShown)
        picture.cursor = std::array<int, 2>{std::clamp(text.row, 1, textRows), std::clamp(text.column, 1, textColumns)};
    return picture;
}

TermPicture graphicsPicture(const GraphicsScreen& screen, const TextScreen& text, int scale) {
    scale = std::max(scale, 1);
    TermPicture picture{textColumns * scale, textRows * scale, {}, std::nullopt, true};
    picture.cells.reserve(static_cast<std::size_t>(picture.columns * picture.rows));
    const int dotsAcross = picture.columns * 2;
    const int dotsDown = picture.rows * 4;
    for (int row = 1; row <= picture.rows; ++row) {
        for (int column = 1; column <= picture.columns; ++column) {
            if (scale == 1) {
                if (const auto glyph = glyphIn(screen, text, row, column)) {
                    picture.cells.push_back(terminalCharacter(*glyph));
                    continue;
                }
            }
            picture.cells.push_back(brailleAt(screen, column - 1, row - 1, dotsAcross, dotsDown));
        }
    }
    return picture;
}

}  // namespace hoofbeat
