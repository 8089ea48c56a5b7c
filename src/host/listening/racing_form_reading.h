#pragma once
#include <string>
#include <vector>

namespace hoofbeat {

// The printed racing form sets its races side by side, parted by "*   *",
// each under its "RACE NUMBER" with a row for each horse: its number, name
// and odds. One line for each race, in its order, the horses in words:
// "Racing form, race 1: 1, see a Lisa, 7 to 1; 2, crying judge, 4 to 1; ...".
std::vector<std::string> racingFormInWords(const std::vector<std::string>& printedLines);

}  // namespace hoofbeat
