// Stub of the end-of-card stage: it returns at once.
#include "core/game.h"

namespace hoofbeat {

void runEndOfCard(Game&) {}

}  // namespace hoofbeat
