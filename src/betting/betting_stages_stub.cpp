// Stubs of the betting stages: each returns at once.
#include "core/game.h"

namespace hoofbeat {

void enterBets(Game&) {}
void printBetRecord(Game&) {}

}  // namespace hoofbeat
