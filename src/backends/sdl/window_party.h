#pragma once
#include <memory>
#include <string>

#include "host/start/start_options.h"
#include "machine/listener.h"

namespace hoofbeat {

class SdlBackend;
struct WindowParty;
struct WindowPartyEnd {
    void operator()(WindowParty* party) const;  // the server stops
};
using WindowPartyHolder = std::unique_ptr<WindowParty, WindowPartyEnd>;

// Party mode in the window: --party, --party-port and --party-address among
// the options, then the server and its window once the game's window is open.
WindowPartyHolder addWindowParty(StartOptions& options);
// Nothing to do without --party; false and why when the party cannot start.
bool startWindowParty(WindowParty& party, SdlBackend& window, std::string& error);
// The platform's listener: the party's reading of the game in front of
// `next`, or `next` itself without a party.
PlatformListener* windowPartyListener(WindowParty& party, PlatformListener* next);

}  // namespace hoofbeat
