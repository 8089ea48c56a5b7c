#include "backends/sdl/parent_console.h"

namespace hoofbeat {

// A POSIX program always writes to the streams it was given.
void reachParentConsole() {}

}  // namespace hoofbeat
