/*
 * Watches no signals, so the quit status is always closedStatus.
 */
#include "backends/sdl/quit_signals.h"
#include "backends/sdl/sdl_events.h"

namespace hoofbeat {

void watchSignals() {}

int quitStatus() { return closedStatus; }

}  // namespace hoofbeat
