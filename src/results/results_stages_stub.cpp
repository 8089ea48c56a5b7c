// Stubs of the results and end-of-card stages: each returns at once.
#include "core/game.h"

namespace hoofbeat {

void resetAccounts(Game&) {}
void showRaceResults(Game&) {}
void settleRace(Game&) {}
void runEndOfCard(Game&) {}

}  // namespace hoofbeat
