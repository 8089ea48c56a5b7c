// Windows: the build has no web server for the phones, so the window offers
// no party mode.
#include "backends/sdl/window_party.h"

namespace hoofbeat {

struct WindowParty {};

void WindowPartyEnd::operator()(WindowParty* party) const { delete party; }

WindowPartyHolder addWindowParty(StartOptions&) { return WindowPartyHolder(new WindowParty); }

bool startWindowParty(WindowParty&, SdlBackend&, std::string&) { return true; }

PlatformListener* windowPartyListener(WindowParty&, PlatformListener* next) { return next; }

}  // namespace hoofbeat
