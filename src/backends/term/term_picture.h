#pragma once
#include <array>
#include <optional>
#include <vector>

#include "backends/term/term_capabilities.h"
#include "machine/graphics_screen.h"
#include "machine/text_screen.h"

namespace hoofbeat {

// The screen as a grid of terminal characters: the text screen as its own
// characters, the graphics screen in braille, or in block characters or
// ASCII where the terminal has no braille.
struct TermPicture {
    int columns = 0;
    int rows = 0;
    std::vector<char32_t> cells;               // row by row, Unicode code points
    std::optional<std::array<int, 2>> cursor;  // 1-based row and column, while a line is typed
    bool graphics = false;                     // graphics are white, text light grey

    char32_t at(int row, int column) const {
        return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
    }
    void set(int row, int column, char32_t code) {
        cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))] = code;
    }
    bool operator==(const TermPicture&) const = default;
};

// The Unicode character a terminal shows for a code page 437 byte; in plain
// ASCII the nearest: the letter without its accent, box lines as + - | =.
char32_t terminalCharacter(unsigned char ch, TermCharacters characters);

TermPicture textPicture(const TextScreen& text, bool cursorShown, TermCharacters characters);

// One text cell becomes scale x scale terminal characters of dots, a dot lit
// where any pixel under it is: braille of 2x4 dots, or 2x2 dots as a block
// character or an ASCII one. A cell whose pixels are exactly a character of
// the font prints as that character, so the track's labels and messages stay
// sharp; the text screen says which character was printed there, when one
// was. At twice the scale each line of words is written in the upper row of
// its cells, centred on them, and no longer spaced out.
TermPicture graphicsPicture(const GraphicsScreen& screen, const TextScreen& text, int scale, TermCharacters characters);

}  // namespace hoofbeat
