#include <winsock2.h>
// After winsock2.h, whose types they use.
#include <iphlpapi.h>
#include <ws2tcpip.h>

#include <string_view>
#include <vector>

#include "host/party/party_network.h"

namespace hoofbeat {

bool isIpv4Address(const std::string& text) {
    in_addr parsed{};
    return inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

std::optional<std::string> firstNetworkAddress() {
    // The list's size is known only by asking; it may grow between two asks.
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int tries = 0; tries < 3 && result == ERROR_BUFFER_OVERFLOW; ++tries) {
        buffer.resize(size);
        result =
            GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                 nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR) return std::nullopt;
    for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a != nullptr; a = a->Next) {
        if (a->OperStatus != IfOperStatusUp || a->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
        for (IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u != nullptr; u = u->Next) {
            const sockaddr* address = u->Address.lpSockaddr;
            if (address == nullptr || address->sa_family != AF_INET) continue;
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(address);
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) continue;
            if (std::string_view(text).starts_with("127.")) continue;
            return text;
        }
    }
    return std::nullopt;
}

void keepPortOwn(socket_t socket) {
    // Windows' SO_REUSEADDR would let another program bind the same port and
    // take the phones' requests: SO_EXCLUSIVEADDRUSE forbids it.
    const BOOL yes = TRUE;
    setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
}

// Windows keeps the count of a socket's first listen, the library's own: its
// build sets it to the server's (CPPHTTPLIB_LISTEN_BACKLOG, scripts/windows.sh).
void holdWaitingConnections(socket_t, int) {}

}  // namespace hoofbeat
