#include "host/listening/winners_circle_reading.h"

#include <array>
#include <cctype>

#include "host/listening/spoken_text.h"

namespace hoofbeat {

namespace {

// Each list takes three rows from its first, each entry one row; the
// separator follows.
struct CircleList {
    int firstRow;
    const char* name;
    const char* verb;  // what the amount is to the player
    bool payoff;       // a single ticket, with the bet and its odds
};
constexpr std::array<CircleList, 4> circleLists{{
    {7, "Highest payoff on a single bet, this racing card", "won", true},
    {11, "Highest payoff on a single bet, all time", "won", true},
    {15, "Most won on an entire racing card, all time", "won", false},
    {19, "Most lost on an entire racing card, all time", "lost", false},
}};

// The columns of an entry row, 1-based and inclusive.
std::string field(const std::string& row, int first, int last) {
    return trimmed(row.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

}  // namespace

bool isWinnersCircle(const TextScreen& text) {
    return rowText(text, 1).find("THE WINNER'S CIRCLE") != std::string::npos;
}

std::vector<std::string> winnersCircleLists(const TextScreen& text) {
    std::vector<std::string> lines;
    for (const CircleList& list : circleLists) {
        bool any = false;
        for (int row = list.firstRow; row < list.firstRow + 3; ++row) {
            const std::string cells = rowText(text, row);
            if (std::isdigit(static_cast<unsigned char>(cells[23])) == 0) continue;
            std::string line = std::string(list.name) + ": " + field(cells, 24, 26) + " " +
                               spokenText(field(cells, 27, 39)) + " " + list.verb + " " +
                               spokenText(field(cells, 40, 51));
            if (list.payoff) {
                line += " on a bet of " + spokenText(field(cells, 52, 65)) + " at " + spokenText(field(cells, 66, 71));
            }
            lines.push_back(line + ", " + spokenText(field(cells, 72, 80)) + ".");
            any = true;
        }
        if (!any) lines.push_back(std::string(list.name) + ": none.");
    }
    return lines;
}

}  // namespace hoofbeat
