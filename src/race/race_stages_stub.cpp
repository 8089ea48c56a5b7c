// Stubs of the race stages: each returns at once.
#include "core/game.h"

namespace hoofbeat {

void announcePhotoFinish(Game&) {}

}  // namespace hoofbeat
