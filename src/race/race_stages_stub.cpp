// Stubs of the race stages: each returns at once.
#include "core/game.h"

namespace hoofbeat {

void drawRaceConditions(Game&) {}
void drawFinishOrder(Game&) {}
void openRaceScreen(Game&) {}
void runRaceAnimation(Game&) {}
void announcePhotoFinish(Game&) {}

}  // namespace hoofbeat
