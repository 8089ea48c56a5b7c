#pragma once
#include <string>
#include <string_view>

#include "machine/platform.h"

namespace hoofbeat {

// Place and print: the cursor goes to (row, column), the text is written and
// the line ends.
void printAt(Platform& p, int row, int column, std::string_view text);
// The same without ending the line (prompts and continued lines).
void printAtContinued(Platform& p, int row, int column, std::string_view text);
void printText(Platform& p, std::string_view text);       // at the cursor, line not ended
void printLine(Platform& p, std::string_view text = {});  // at the cursor, then the line ends
// Moves the print position to column on the current line, as TAB does:
// to the next line first when the cursor already stands past it.
void tabTo(Platform& p, int column);
void clearRowPart(Platform& p, int row, int column, int width);  // blanks, line not ended
std::string repeated(char ch, int count);

void waitForKey(Platform& p);
// Reads keys until one of allowed; every other key beeps. Nothing is echoed.
char askKey(Platform& p, std::string_view allowed);

inline constexpr std::size_t maxLineLength = 255;
// Writes the prompt at the cursor, takes a typed line (printable ASCII,
// Backspace, Enter) and ends the line.
std::string lineEntry(Platform& p, std::string_view prompt);
float numberEntry(Platform& p, std::string_view prompt);
// A count from low to high asked at row: a value out of range, or not a
// whole number, beeps, blanks the row and asks again on the same row.
int boundedCountEntry(Platform& p, int row, std::string_view prompt, int low, int high);

}  // namespace hoofbeat
