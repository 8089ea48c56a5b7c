/*
 * Recovers the races from a printed form whose columns stand side by side. Each line is cut at the
 * column borders, and a heading sets the race for its column until the next heading there. Horse
 * rows below it are filed under that race, and other text is skipped. The spoken lines are built
 * from the same result.
 */
#include "host/listening/racing_form_reading.h"

#include <cctype>
#include <optional>

#include "host/listening/spoken_text.h"

namespace hoofbeat {

namespace {

constexpr std::string_view columnBorder = "*   *";
constexpr std::string_view raceHeading = "RACE NUMBER";

std::vector<std::string> columnsOf(const std::string& line) {
    std::vector<std::string> columns;
    std::size_t at = 0;
    for (std::size_t border = line.find(columnBorder); border != std::string::npos;
         border = line.find(columnBorder, at)) {
        columns.push_back(line.substr(at, border - at));
        at = border + columnBorder.size();
    }
    // The rest after the last border is a column too, even when empty, so a line without borders
    // is one column.
    columns.push_back(line.substr(at));
    return columns;
}

bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char ch : text) {
        if (std::isdigit(ch) == 0) return false;
    }
    return true;
}

// " 1          see a Lisa         7:1": the number, the name, the odds.
std::optional<FormHorse> horseOf(const std::string& column) {
    const std::string row = trimmed(column);
    const std::size_t nameAt = row.find_first_of(' ');
    const std::size_t oddsAt = row.find_last_of(' ');
    // An empty row or a single word has no blank, and two words have only one; neither can hold
    // all three parts.
    if (nameAt == std::string::npos || oddsAt <= nameAt) return std::nullopt;
    const std::string number = row.substr(0, nameAt), odds = row.substr(oddsAt + 1);
    const std::size_t colon = odds.find(':');
    // At most two digits keeps std::stoi in range. Odds need digits on both sides of the first
    // colon: "7:1" passes, "7:" and "7:1:2" do not.
    if (number.size() > 2 || !allDigits(number) || colon == std::string::npos || !allDigits(odds.substr(0, colon)) ||
        !allDigits(odds.substr(colon + 1))) {
        return std::nullopt;
    }
    return FormHorse{std::stoi(number), trimmed(row.substr(nameAt, oddsAt - nameAt)), odds};
}

}  // namespace

std::vector<std::string> racingFormInWords(const std::vector<std::string>& printedLines) {
    std::vector<std::string> lines;
    // The map gives races in rising number, and a race is in it only once it has a horse, so the
    // words are never empty.
    for (const auto& [race, horses] : racingFormHorses(printedLines)) {
        std::string words;
        for (const FormHorse& horse : horses)
            words += (words.empty() ? "" : "; ") + std::to_string(horse.number) + ", " + horse.name + ", " +
                     spokenText(horse.odds);
        lines.push_back("Racing form, race " + std::to_string(race) + ": " + words + ".");
    }
    return lines;
}

std::map<int, std::vector<FormHorse>> racingFormHorses(const std::vector<std::string>& printedLines) {
    std::map<int, std::vector<FormHorse>> races;
    std::vector<int> raceOfColumn;
    for (const std::string& line : printedLines) {
        const std::vector<std::string> columns = columnsOf(line);
        // Only ever grows, so a line with fewer columns does not lose the races already headed; 0
        // means no race yet.
        if (raceOfColumn.size() < columns.size()) raceOfColumn.resize(columns.size(), 0);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (const std::size_t heading = columns[k].find(raceHeading); heading != std::string::npos) {
                const std::string number = trimmed(columns[k].substr(heading + raceHeading.size()));
                // An unreadable number sets 0, so the rows below are dropped rather than added to
                // the race above.
                raceOfColumn[k] = allDigits(number) && number.size() <= 2 ? std::stoi(number) : 0;
            } else if (const std::optional<FormHorse> horse = horseOf(columns[k]); horse && raceOfColumn[k] > 0) {
                races[raceOfColumn[k]].push_back(*horse);
            }
        }
    }
    return races;
}

}  // namespace hoofbeat
