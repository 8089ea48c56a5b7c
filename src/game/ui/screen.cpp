/*
 * Places text on the text screen and reads keys, lines and numbers from the player. Output goes
 * through locate, writeText and lineEnd, while every input announces its kind with beginInput
 * before takeKey. boundedCountEntry builds on numberEntry, which converts what lineEntry collects.
 */
#include "game/ui/screen.h"

#include <cmath>
#include <vector>

#include "game/ui/numbers.h"
#include "machine/trace.h"

namespace hoofbeat {

namespace {

constexpr unsigned char enterKey = '\r';
constexpr unsigned char backspaceKey = 8;

bool printable(unsigned char key) { return key >= 0x20 && key < 0x7f; }

}  // namespace

void printAt(Platform& p, int row, int column, std::string_view text) {
    printAtContinued(p, row, column, text);
    lineEnd(p);
}

void printAtContinued(Platform& p, int row, int column, std::string_view text) {
    locate(p, row, column);
    writeText(p, text);
}

void printText(Platform& p, std::string_view text) { writeText(p, text); }

void printLine(Platform& p, std::string_view text) {
    writeText(p, text);
    lineEnd(p);
}

void tabTo(Platform& p, int column) {
    // A cursor already past the column goes to a new line first; from column 5, a tab to 9 writes
    // four blanks.
    if (p.text.column > column) lineEnd(p);
    if (p.text.column < column) writeText(p, std::string(static_cast<std::size_t>(column - p.text.column), ' '));
}

void clearRowPart(Platform& p, int row, int column, int width) {
    printAtContinued(p, row, column, std::string(static_cast<std::size_t>(width), ' '));
}

std::string repeated(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }

void waitForKey(Platform& p) {
    beginInput(p, InputKind::Key);
    takeKey(p);
}

// Repeats until an allowed key comes, with a bell for each refusal. Case matters, so allowed must
// list both forms of a letter if both are to count.
char askKey(Platform& p, std::string_view allowed) {
    for (;;) {
        beginInput(p, InputKind::Key);
        unsigned char key = takeKey(p);
        if (key != 0 && allowed.find(static_cast<char>(key)) != std::string_view::npos) return static_cast<char>(key);
        bell(p);
    }
}

std::string lineEntry(Platform& p, std::string_view prompt) {
    writeText(p, prompt);
    beginInput(p, InputKind::Line);
    p.lineEntryActive = true;
    std::string line;
    std::vector<std::array<int, 2>> cells;  // where each typed character stands
    for (;;) {
        unsigned char key = takeKey(p);
        if (key == enterKey) break;
        if (key == backspaceKey) {
            // With nothing typed, backspace is ignored, which protects the prompt.
            if (line.empty()) continue;
            auto [row, column] = cells.back();
            if (row >= 1) {  // a character scrolled off the top stays there
                eraseCell(p, row, column);
                locate(p, row, column);
            }
            line.pop_back();
            cells.pop_back();
        } else if (printable(key)) {
            if (line.size() >= maxLineLength) {
                bell(p);
                continue;
            }
            line += static_cast<char>(key);
            // Checked before writing, because the write moves the cursor. A cursor past the last
            // column of the bottom row makes the next character scroll the screen, so the recorded
            // cells move up one row.
            bool scrolls = p.text.column > textColumns && p.text.row == textRows;
            writeText(p, std::string(1, static_cast<char>(key)));
            if (scrolls) {
                for (auto& cell : cells) --cell[0];
            }
            // The cursor now stands just after the character, hence column - 1.
            cells.push_back({p.text.row, p.text.column - 1});
        }
    }
    p.lineEntryActive = false;
    lineEnd(p);
    return line;
}

float numberEntry(Platform& p, std::string_view prompt) { return readNumber(lineEntry(p, prompt)); }

int boundedCountEntry(Platform& p, int row, std::string_view prompt, int low, int high) {
    for (;;) {
        locate(p, row, 1);
        float value = numberEntry(p, prompt);
        // The range is tested before the cast, so infinity never reaches it, and floor refuses
        // fractions such as 2.5.
        if (value >= static_cast<float>(low) && value <= static_cast<float>(high) && std::floor(value) == value) {
            return static_cast<int>(value);
        }
        bell(p);
        clearRowPart(p, row, 1, 78);
        lineEnd(p);
    }
}

}  // namespace hoofbeat
