#include "host/party/party_network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string_view>

namespace hoofbeat {

bool isIpv4Address(const std::string& text) {
    in_addr parsed{};
    return inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

std::optional<std::string> firstNetworkAddress() {
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return std::nullopt;
    std::optional<std::string> found;
    for (ifaddrs* a = all; a != nullptr && !found; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) continue;
        if (std::string_view(text).starts_with("127.")) continue;
        found = text;
    }
    freeifaddrs(all);
    return found;
}

void keepPortOwn(socket_t socket) {
    // The address may be taken again at once after the game, but not shared
    // with another program listening on the same port (as SO_REUSEPORT would).
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

void holdWaitingConnections(socket_t socket, int count) { ::listen(socket, count); }

}  // namespace hoofbeat
