#include "backends/term/term_picture.h"

#include <algorithm>
#include <cctype>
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
std::optional<unsigned char> glyphIn(const GlyphCells& glyphs, const GraphicsScreen& screen, const TextScreen& text,
                                     int row, int column) {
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

// The dots of one terminal cell, dotsWide x dotsHigh of them, in a screen of
// cellsAcross x cellsDown terminal cells (fractions of pixels spread): bit
// dotRow * dotsWide + dotColumn is lit where any pixel under that dot is.
unsigned dotsOf(const GraphicsScreen& screen, int cellColumn, int cellRow, int cellsAcross, int cellsDown, int dotsWide,
                int dotsHigh) {
    const long dotsAcross = static_cast<long>(cellsAcross) * dotsWide;
    const long dotsDown = static_cast<long>(cellsDown) * dotsHigh;
    unsigned bits = 0;
    for (int j = 0; j < dotsHigh; ++j) {
        const long dy = static_cast<long>(cellRow) * dotsHigh + j;
        const int y0 = static_cast<int>(dy * screen.cellHeight * textRows / dotsDown);
        const int y1 = static_cast<int>((dy + 1) * screen.cellHeight * textRows / dotsDown);
        for (int i = 0; i < dotsWide; ++i) {
            const long dx = static_cast<long>(cellColumn) * dotsWide + i;
            const int x0 = static_cast<int>(dx * screen.width / dotsAcross);
            const int x1 = static_cast<int>((dx + 1) * screen.width / dotsAcross);
            bool lit = false;
            for (int y = y0; y < y1 && !lit; ++y)
                for (int x = x0; x < x1 && !lit; ++x) lit = pixelAt(screen, x, y);
            if (lit) bits |= 1u << (j * dotsWide + i);
        }
    }
    return bits;
}

// Two by two dots, by the bits of dotsOf (upper left 1, upper right 2, lower
// left 4, lower right 8), in the block characters of a PC's font, and in ASCII.
constexpr char32_t blockOf[16] = {U' ',      U'\u2580', U'\u2580', U'\u2580', U'\u2584', U'\u258C',
                                  U'\u2592', U'\u2588', U'\u2584', U'\u2592', U'\u2590', U'\u2588',
                                  U'\u2584', U'\u2588', U'\u2588', U'\u2588'};
constexpr char asciiDotsOf[] = " `'\",|/P.\\|7_LJ#";

char32_t dotsCharacter(const GraphicsScreen& screen, int cellColumn, int cellRow, int cellsAcross, int cellsDown,
                       TermCharacters characters) {
    if (characters != TermCharacters::Unicode) {
        const unsigned bits = dotsOf(screen, cellColumn, cellRow, cellsAcross, cellsDown, 2, 2);
        return characters == TermCharacters::Blocks ? blockOf[bits] : static_cast<char32_t>(asciiDotsOf[bits]);
    }
    const unsigned bits = dotsOf(screen, cellColumn, cellRow, cellsAcross, cellsDown, 2, 4);
    unsigned braille = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 2; ++i)
            if (((bits >> (j * 2 + i)) & 1u) != 0) braille |= brailleBits[i][j];
    return braille == 0 ? U' ' : brailleBlank + braille;
}

// The nearest ASCII of each code page 437 byte.
constexpr char asciiOf437[] =
    " @@v*****ooo+dd*><|!PS_|^v><L-^v"  // 00..1F, where 00 shows as a blank
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"                   // 80..9F
    "aiounNao?--24!<>"                                   // A0..AF
    ":%#|++++++|+++++++++-++++++++=+++++++++++++#_##\""  // B0..DF: shades, box lines, blocks
    "aBGpSsmtFTOd8fen=+><()/~o..vn2# ";                  // E0..FF
static_assert(sizeof asciiOf437 == 257);

bool isBlank(const GlyphCells& glyphs, unsigned char ch) { return glyphs.pixelsOf[ch] == glyphs.pixelsOf[' ']; }

// A word's character: ASCII that is not a blank.
bool inWord(std::optional<unsigned char> glyph) { return glyph && *glyph > ' ' && *glyph < 0x7f; }

// Words in one text row stay together across this many blanks: "CONDITION  =   normal".
constexpr int widestGapInLine = 3;

// At twice the scale a line of words would read spaced out, a letter to two
// columns: it is written instead as it reads, centred on the cells it
// covers, in their upper row. Only lines with a letter or a digit count, so
// that a rail matching a row of underscores stays dots.
void writeWords(TermPicture& picture, const GlyphCells& glyphs, const GraphicsScreen& screen, const TextScreen& text,
                TermCharacters characters) {
    for (int row = 1; row <= textRows; ++row) {
        std::array<std::optional<unsigned char>, textColumns + 1> glyph{};
        for (int column = 1; column <= textColumns; ++column)
            glyph[column] = glyphIn(glyphs, screen, text, row, column);
        for (int first = 1; first <= textColumns;) {
            if (!inWord(glyph[first])) {
                ++first;
                continue;
            }
            int last = first;
            bool readable = false;
            for (int column = first; column <= textColumns; ++column) {
                if (inWord(glyph[column])) {
                    last = column;
                    readable = readable || std::isalnum(*glyph[column]) != 0;
                } else if (!glyph[column] || !isBlank(glyphs, *glyph[column]) || column - last > widestGapInLine) {
                    break;
                }
            }
            if (readable) {
                const int length = last - first + 1;
                for (int r = 2 * row - 1; r <= 2 * row; ++r)
                    for (int c = 2 * first - 1; c <= 2 * last; ++c) picture.set(r, c, U' ');
                const int start = 2 * first - 1 + length / 2;
                for (int i = 0; i < length; ++i)
                    if (inWord(glyph[first + i]))
                        picture.set(2 * row - 1, start + i, terminalCharacter(*glyph[first + i], characters));
            }
            first = last + 1;
        }
    }
}

}  // namespace

char32_t terminalCharacter(unsigned char ch, TermCharacters characters) {
    if (characters == TermCharacters::Ascii) return static_cast<char32_t>(asciiOf437[ch]);
    return ch == 0 ? U' ' : codePage437[ch];
}

TermPicture textPicture(const TextScreen& text, bool cursorShown, TermCharacters characters) {
    TermPicture picture{textColumns, textRows, {}, std::nullopt, false};
    picture.cells.reserve(static_cast<std::size_t>(textColumns * textRows));
    for (const auto& row : text.cells)
        for (unsigned char ch : row) picture.cells.push_back(terminalCharacter(ch, characters));
    // After a character in column 80 the cursor waits there for the wrap.
    if (cursorShown)
        picture.cursor = std::array<int, 2>{std::clamp(text.row, 1, textRows), std::clamp(text.column, 1, textColumns)};
    return picture;
}

TermPicture graphicsPicture(const GraphicsScreen& screen, const TextScreen& text, int scale,
                            TermCharacters characters) {
    scale = std::max(scale, 1);
    TermPicture picture{textColumns * scale, textRows * scale, {}, std::nullopt, true};
    picture.cells.reserve(static_cast<std::size_t>(picture.columns * picture.rows));
    const GlyphCells& glyphs = glyphCellsFor(screen);
    for (int row = 1; row <= picture.rows; ++row) {
        for (int column = 1; column <= picture.columns; ++column) {
            if (scale == 1) {
                if (const auto glyph = glyphIn(glyphs, screen, text, row, column)) {
                    picture.cells.push_back(terminalCharacter(*glyph, characters));
                    continue;
                }
            }
            picture.cells.push_back(
                dotsCharacter(screen, column - 1, row - 1, picture.columns, picture.rows, characters));
        }
    }
    if (scale == 2) writeWords(picture, glyphs, screen, text, characters);
    return picture;
}

}  // namespace hoofbeat
