#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hoofbeat {

inline constexpr std::string_view racingFormPrintout = "racing form";

struct FormHorse {
    int number = 0;
    std::string name;
    std::string odds;  // as printed: "7:1"
};

// The printed racing form sets its races side by side, parted by "*   *",
// each under its "RACE NUMBER" with a row for each horse: its number, name
// and odds. One line for each race, in its order, the horses in words:
// "Racing form, race 1: 1, see a Lisa, 7 to 1; 2, crying judge, 4 to 1; ...".
std::vector<std::string> racingFormInWords(const std::vector<std::string>& printedLines);
// The same field: each race's horses by the race's number.
std::map<int, std::vector<FormHorse>> racingFormHorses(const std::vector<std::string>& printedLines);

}  // namespace hoofbeat
