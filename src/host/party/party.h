#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/party/party_inbox.h"
#include "host/party/party_listener.h"
#include "host/party/party_room.h"
#include "host/party/party_server.h"
#include "host/start/start_options.h"

namespace hoofbeat {

// --party, --party-port N and --party-address A, as the programs offer them.
struct PartyOptions {
    bool on = false;
    int port = 0;
    std::string address = "0.0.0.0";
};
void addPartyOptions(StartOptions& options, PartyOptions& party);

// Party mode as a front end holds it: the phones' inbox and room, the
// listener that reads the game for them, and the server they reach.
class Party {
public:
    // Listening, or nothing and why.
    static std::unique_ptr<Party> open(const PartyOptions& options, std::string& error);

    PartyInbox& inbox() { return inbox_; }
    PartyRoom& room() { return room_; }
    // The listener to set as the platform's, telling `next` (a transcript) too.
    PlatformListener& listenerOver(PlatformListener* next);
    // The address the phones open, and its QR code as lines of half blocks.
    const std::string& address() const { return address_; }
    const std::vector<std::string>& qrLines() const { return qrLines_; }
    // The address, the code and which players' places the phones hold, as
    // lines for a terminal.
    std::vector<std::string> panel();

private:
    Party() : room_(inbox_) {}

    PartyInbox inbox_;
    PartyRoom room_;
    std::optional<PartyListener> listener_;
    std::unique_ptr<PartyServer> server_;
    std::string address_;
    std::vector<std::string> qrLines_;
};

}  // namespace hoofbeat
