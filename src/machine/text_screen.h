#pragma once
#include <array>
#include <string>
#include <string_view>

namespace hoofbeat {

inline constexpr int textRows = 25;
inline constexpr int textColumns = 80;

// The 80x25 character screen. The cursor column may stand at 81 after a
// character was written in column 80: the wrap to the next row happens only
// when the next character comes, so a full row followed by a line end moves
// down one row, not two.
struct TextScreen {
    std::array<std::array<unsigned char, textColumns>, textRows> cells{};
    int row = 1;
    int column = 1;
};

void clearText(TextScreen& screen);
void moveCursor(TextScreen& screen, int row, int column);
// Writes one character at the cursor; returns the cell it went to (row, column).
std::array<int, 2> putCharacter(TextScreen& screen, unsigned char ch);
// Writes the characters one after the other as putCharacter does.
void putText(TextScreen& screen, std::string_view text);
void endLine(TextScreen& screen);
std::string rowText(const TextScreen& screen, int row);

}  // namespace hoofbeat
