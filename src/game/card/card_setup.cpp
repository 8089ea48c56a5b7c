// Card set-up: the number of races and players and the players' names.
#include <algorithm>
#include <cctype>

#include "game/core/game.h"
#include "game/ui/numbers.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

constexpr int raceCountRow = 3;
constexpr int playerCountRow = 6;
// Longest name kept, in characters; it matches the limit stated for the name in Player.
constexpr std::size_t nameLength = 12;

}  // namespace

// The range in the prompt is plain text while the limit passed along is maxRaces, so a change to
// one needs the same change to the other.
int askRaceCount(Game& game) {
    return boundedCountEntry(game.platform, raceCountRow,
                             "HOW MANY RACES DO YOU WANT ON THE RACING CARD ? ( 1 - 10 )  ", 1, maxRaces);
}

int askPlayerCount(Game& game) {
    Platform& p = game.platform;
    printLine(p);
    printLine(p);
    return boundedCountEntry(p, playerCountRow, "HOW MANY PLAYERS ARE THERE ? ( 1 - 10 ) ---------  ", 1, maxPlayers);
}

// Needs game.playerCount set beforehand, since it decides how many names are asked for. Players
// are numbered from 1 on screen but stored from slot 0.
void askPlayerNames(Game& game) {
    Platform& p = game.platform;
    printLine(p);
    printLine(p);
    for (int i = 1; i <= game.playerCount; ++i) {
        printText(p, "ENTER NAME OF PLAYER ---------  " + numericForm(static_cast<float>(i)) + "   ");
        std::string name = takeLineText(lineEntry(p, "    "));
        // Taking each character as unsigned char keeps toupper defined for codes above 127, which
        // may be negative as plain char.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        // Longer names are cut without asking again, and an empty entry is stored as an empty
        // name.
        if (name.size() > nameLength) name.resize(nameLength);
        game.players[static_cast<std::size_t>(i - 1)].name = name;
        printLine(p);
    }
}

}  // namespace hoofbeat
