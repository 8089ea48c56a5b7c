#pragma once
#include <httplib.h>

#include <optional>
#include <string>

namespace hoofbeat {

// What the system's sockets do differently, for the party's server.

// Whether `text` is an IPv4 address in dotted decimal, as the system reads one.
bool isIpv4Address(const std::string& text);
// The first IPv4 address of this computer that is not a loopback one, if any.
std::optional<std::string> firstNetworkAddress();
// Set on the server's socket before it binds: no other program may listen
// on its port while the game does.
void keepPortOwn(socket_t socket);
// Once bound: as many connections waiting to be accepted as `count`.
void holdWaitingConnections(socket_t socket, int count);

}  // namespace hoofbeat
