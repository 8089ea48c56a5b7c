#include "game/core/game.h"
#include "game/ui/screen.h"

namespace hoofbeat {

// "normal" stands twice among the five words, so it comes up twice as often.
void drawRaceConditions(Game& game) {
    const int word = drawWhole(game.random, 1, 5);
    game.race.trackCondition = game.words.trackConditionWords[static_cast<std::size_t>(word - 1)];
    game.race.distance = 600 + 75 * (drawWhole(game.random, 1, 3) - 1);
}

void openRaceScreen(Game& game) {
    Platform& p = game.platform;
    clearScreen(p);
    if (game.betRecordWanted == 'y') {
        // Time to tear off the printed record before the race starts.
        pauseSeconds(p, 3);
        clearScreen(p);
    }
    printAt(p, 9, 1, "                   HIT ANY KEY TO BEGIN RACE !");
    printAt(p, 10, 1, "                   ************************* ");
    waitForKey(p);

    clearScreen(p);
    enterGraphicsScreen(game);
    pauseSeconds(p, 0.5);
    drawTrack(game);
}

}  // namespace hoofbeat
