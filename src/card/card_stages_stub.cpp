// Stubs of the race-card stages: each returns at once so that a run walks
// the whole order of stages.
#include "core/game.h"

namespace hoofbeat {

void chooseRaceBlocks(Game&) {}
void openHorsesFile(Game&) {}
std::array<HorseEntry, horsesPerRace> readBlock(Game&, int) { return {}; }
void writeNewBlock(Game&, int) {}
void closeHorsesFile(Game&) {}
void chooseCardMode(Game&) {}
void showRaceHeader(Game&) {}

}  // namespace hoofbeat
