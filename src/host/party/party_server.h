#pragma once
#include <memory>
#include <optional>
#include <string>

#include "host/party/party_room.h"

namespace hoofbeat {

// The players' phones' web server, on threads of its own while the game
// runs with --party: the page, and what each phone may see and type, all
// under the game's secret. It answers only the fixed paths of the page and
// of the room, bounded in size, rate and connections.
class PartyServer {
public:
    struct Setup {
        std::string address;  // listened on; "0.0.0.0" every IPv4 network
        int port = 0;         // 0: a free one
    };

    // The server listening, or nothing and why in `error`.
    static std::unique_ptr<PartyServer> start(PartyRoom& room, const Setup& setup, std::string& error);
    ~PartyServer();
    PartyServer(const PartyServer&) = delete;
    PartyServer& operator=(const PartyServer&) = delete;

    // The address a phone opens: http://HOST:PORT/p/SECRET/
    std::string addressFor(const std::string& host) const;

    struct Impl;

private:
    explicit PartyServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The host a phone reaches this computer by: the address listened on, or
// with every network the first IPv4 address that is not the loopback one.
std::string partyHost(const std::string& listened);

}  // namespace hoofbeat
