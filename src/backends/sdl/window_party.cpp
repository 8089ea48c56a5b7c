/*
 * Joins the phones' party to the game's window. The options are registered first; startWindowParty
 * then reads them, opens the party and hands the window callbacks into it. Those callbacks hold a
 * reference to the Party that WindowParty owns, so the holder must outlive their last call.
 */
#include "backends/sdl/window_party.h"

#include <iostream>

#include "backends/sdl/sdl_backend.h"
#include "host/party/party.h"
#include "host/party/qr_code.h"

namespace hoofbeat {

struct WindowParty {
    PartyOptions options;
    std::unique_ptr<Party> party;
};

// The header leaves WindowParty incomplete, so the delete stands here, where its Party can be
// destroyed too.
void WindowPartyEnd::operator()(WindowParty* party) const { delete party; }

WindowPartyHolder addWindowParty(StartOptions& options) {
    WindowPartyHolder party(new WindowParty);
    addPartyOptions(options, party->options);
    return party;
}

bool startWindowParty(WindowParty& party, SdlBackend& window, std::string& error) {
    if (!party.options.on) return true;
    party.party = Party::open(party.options, error);
    if (!party.party) return false;
    Party& p = *party.party;
    // Also for a player who started the game from a terminal.
    std::cout << "hoofbeat: the players' phones open " << p.address() << std::endl;
    SdlParty shown;
    shown.address = p.address();
    if (const std::optional<QrCode> code = qrCodeOf(p.address())) {
        shown.codeSize = code->size;
        shown.code = code->dark;
    }
    shown.takeKeys = [&p] { return p.inbox().takeKeys(); };
    shown.takeNotice = [&p] { return p.inbox().takeNotice(); };
    shown.places = [&p] {
        std::vector<std::string> lines;
        const std::vector<std::string> names = p.room().players();
        const std::vector<bool> claims = p.room().claims();
        if (names.empty()) lines.emplace_back("Names come once they are entered.");
        // Index 0 is numbered 1 and index 9 gives 10 % 10 = 0, a single digit for each of ten
        // places. Names and claims come from separate calls, so the shorter list bounds the loop.
        for (std::size_t i = 0; i < names.size() && i < claims.size(); ++i)
            lines.push_back(std::to_string((i + 1) % 10) + " " + names[i] +
                            (claims[i] ? ": phone (key frees)" : ": free"));
        lines.emplace_back("Ctrl-P in the game shows this.");
        return lines;
    };
    shown.release = [&p](int player) { p.room().release(player); };
    if (!window.openParty(std::move(shown), error)) return false;
    // The waker comes from the window, so it is set only once openParty has succeeded.
    p.inbox().setWake(window.partyWaker());
    return true;
}

PlatformListener* windowPartyListener(WindowParty& party, PlatformListener* next) {
    return party.party ? &party.party->listenerOver(next) : next;
}

}  // namespace hoofbeat
