#pragma once
#include <array>
#include <optional>
#include <vector>

#include "machine/graphics_screen.h"
#include "machine/text_screen.h"

namespace hoofbeat {

// The screen as a grid of terminal characters: the text screen as its own
// characters, the graphics screen in braille.
struct TermPicture {
    int columns = 0;
    int rows = 0;
    std::vector<char32_t> cells;               // row by row, Unicode code points
    std::optional<std::array<int, 2>> cursor;  // 1-based row and column, while a line is typed
    bool graphics = false;                     // graphics are white, text light grey

    char32_t at(int row, int column) const {
        return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
    }
    bool operator==(const TermPicture&) const = default;
};

// The Unicode character a terminal shows for a code page 437 byte.
char32_t terminalCharacter(unsigned char ch);

TermPicture textPicture(const TextScreen& text, bool cursorShown);

// One text cell becomes scale x scale braille characters of 2x4 dots each; a
// dot is lit where any pixel under it is. At scale 1 a cell whose pixels are
// exactly a character of the font prints as that character, so the track's
// labels and messages stay sharp; the text screen says which character was
// printed there, when one was.
TermPicture graphicsPicture(const GraphicsScreen& screen, const TextScreen& text, int scale);

}  // namespace hoofbeat
