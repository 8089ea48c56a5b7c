#include "game/core/game.h"
#include "game/ui/screen.h"

namespace hoofbeat {

// Each player's result for the card goes to the most-won list and, turned
// round, to the most-lost list; only a positive figure enters either.
void offerCardResults(Game& game) {
    const std::string date = recordDate(todaysDate(game.platform));
    for (int category = 2; category <= 3; ++category) {
        for (int i = 0; i < game.playerCount; ++i) {
            const Player& player = game.players[static_cast<std::size_t>(i)];
            const float net = player.totalWon - player.totalBet;
            ChampionRecord entry;
            entry.name = player.name;
            entry.amount = category == 2 ? net : player.totalBet - player.totalWon;
            entry.datePlayed = date;
            offerToCardList(game.cardBook, category, entry);
        }
    }
}

void showRacesOver(Game& game) {
    Platform& p = game.platform;
    clearScreen(p);
    printAt(p, 9, 1, "                         RACES OVER !");
    printAt(p, 10, 1, "                         **********  ");
    printLine(p);
}

}  // namespace hoofbeat
