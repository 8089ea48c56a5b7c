// The whole racing card on paper: races in pairs side by side, an odd last
// race alone in the left half.
#include "game/core/game.h"
#include "game/ui/numbers.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

constexpr double linePause = 0.5;
constexpr int cardRuleLength = 78;

// Pads a printer line with blanks up to column, as TAB moves the print head.
void padToColumn(std::string& line, int column) {
    if (line.size() < static_cast<std::size_t>(column - 1)) line.resize(static_cast<std::size_t>(column - 1), ' ');
}

// One horse as its half of a line shows it, from the half's first column:
// number, name at 7 and 19, then the odds fraction.
std::string horseText(int number, const HorseEntry& horse) {
    std::string text = numericForm(static_cast<float>(number));
    padToColumn(text, 7);
    text += firstNameField(horse.namePart1);
    padToColumn(text, 19);
    text += secondNameField(horse.namePart2) + " ";
    text += twoDigitFormat(horse.oddsNumerator) + ":" + numericText(horse.oddsDenominator).back();
    return text;
}

std::string raceNumberText(int race) { return "RACE NUMBER " + numericForm(static_cast<float>(race)); }

std::string leftRaceTitle(int race) {
    std::string line;
    padToColumn(line, 12);
    line += raceNumberText(race);
    padToColumn(line, 36);
    return line + "*   *";
}

std::string leftHalf(int number, const HorseEntry& horse) {
    std::string line = horseText(number, horse);
    padToColumn(line, 36);
    return line + "*   *";
}

}  // namespace

bool printWholeCard(Game& game) {
    Platform& p = game.platform;
    if (!printerLine(p, "NUMBER            NAME        ODDS *   * NUMBER            NAME        ODDS")) return false;
    if (!printerLine(p, "++++++            ++++        +++++*   *+++++++            ++++        ++++")) return false;

    for (int left = 1; left + 1 <= game.raceCount; left += 2) {
        const int right = left + 1;
        const auto leftField = readBlock(game, left);
        const auto rightField = readBlock(game, right);
        std::string title = leftRaceTitle(left);
        padToColumn(title, 53);
        if (!printerLine(p, title + raceNumberText(right))) return false;
        for (int j = 1; j <= horsesPerRace; ++j) {
            std::string line = leftHalf(j, leftField[static_cast<std::size_t>(j - 1)]);
            pauseSeconds(p, linePause);
            line += " " + horseText(j, rightField[static_cast<std::size_t>(j - 1)]);
            if (!printerLine(p, line)) return false;
            pauseSeconds(p, linePause);
        }
        if (!printerLine(p, repeated('-', cardRuleLength))) return false;
    }

    if (game.raceCount % 2 == 1) {
        const int last = game.raceCount;
        const auto field = readBlock(game, last);
        if (!printerLine(p, leftRaceTitle(last))) return false;
        for (int j = 1; j <= horsesPerRace; ++j) {
            if (!printerLine(p, leftHalf(j, field[static_cast<std::size_t>(j - 1)]))) return false;
            pauseSeconds(p, linePause);
        }
        if (!printerLine(p, repeated('-', cardRuleLength))) return false;
    }
    return true;
}

}  // namespace hoofbeat
