// Stubs of the race-card stages: each returns at once so that a run walks
// the whole order of stages.
#include "core/game.h"

namespace hoofbeat {

void chooseCardMode(Game&) {}
void showRaceHeader(Game&) {}

}  // namespace hoofbeat
