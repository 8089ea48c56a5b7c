// Stub of the printed record of bets: returns at once.
#include "core/game.h"

namespace hoofbeat {

void printBetRecord(Game&) {}

}  // namespace hoofbeat
