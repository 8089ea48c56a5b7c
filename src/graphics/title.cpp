#include "core/game.h"
#include "ui/screen.h"

namespace hoofbeat {

void enterGraphicsScreen(Game& game) {
    clearScreen(game.platform);
    setScreenMode(game.platform, game.displayType == 'c' ? ScreenMode::Colour : ScreenMode::Mono);
}

void leaveGraphicsScreen(Game& game) {
    clearScreen(game.platform);
    setScreenMode(game.platform, ScreenMode::Text);
}

// Stub until the horse figures are drawn: the title keeps its place in the
// flow, draws the card's blocks and waits for the jingle.
void showTitle(Game& game) {
    enterGraphicsScreen(game);
    chooseRaceBlocks(game);
    waitForMusic(game.platform, 0);
    leaveGraphicsScreen(game);
    pause(game.platform, 0.5);
}

}  // namespace hoofbeat
