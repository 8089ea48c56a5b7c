#pragma once
#include <string>
#include <vector>

#include "machine/text_screen.h"

namespace hoofbeat {

// The winner's circle shows four lists side by side with their labels and
// under shared column headings; read row by row, a name and an amount lose
// their list. These read it list by list instead.
bool isWinnersCircle(const TextScreen& text);
// The rows the lists take, headings to the last separator.
inline constexpr int circleFirstRow = 3, circleLastRow = 22;
// One line for each entry, with its list's name and what its amount means;
// "none" for an empty list.
std::vector<std::string> winnersCircleLists(const TextScreen& text);

}  // namespace hoofbeat
