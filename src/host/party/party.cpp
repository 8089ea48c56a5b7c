#include "host/party/party.h"

#include <arpa/inet.h>

#include "host/party/qr_code.h"

namespace hoofbeat {

void addPartyOptions(StartOptions& options, PartyOptions& party) {
    options.addSwitch("--party", "the players bet from their phones: a web server on the local network", party.on);
    options.add({"--party-port", OptionValue::Always, "N", "the party's port (a free one otherwise)",
                 [&party](const std::optional<std::string>& value) -> std::optional<std::string> {
                     const std::string& text = *value;
                     if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
                         return "--party-port takes a port from 1 to 65535";
                     const int port = std::stoi(text);
                     if (port < 1 || port > 65535) return "--party-port takes a port from 1 to 65535";
                     party.port = port;
                     return std::nullopt;
                 }});
    options.add({"--party-address", OptionValue::Always, "A",
                 "the one IPv4 address the party listens on (every network otherwise)",
                 [&party](const std::optional<std::string>& value) -> std::optional<std::string> {
                     in_addr parsed{};
                     if (inet_pton(AF_INET, value->c_str(), &parsed) != 1)
                         return "--party-address takes an IPv4 address such as 192.168.1.20";
                     party.address = *value;
                     return std::nullopt;
                 }});
}

std::unique_ptr<Party> Party::open(const PartyOptions& options, std::string& error) {
    std::unique_ptr<Party> party(new Party);
    party->server_ = PartyServer::start(party->room_, {options.address, options.port}, error);
    if (!party->server_) return nullptr;
    party->address_ = party->server_->addressFor(partyHost(options.address));
    if (const std::optional<QrCode> code = qrCodeOf(party->address_)) party->qrLines_ = qrCodeLines(*code);
    return party;
}

PlatformListener& Party::listenerOver(PlatformListener* next) {
    listener_.emplace(room_, next);
    return *listener_;
}

std::vector<std::string> Party::panel() {
    std::vector<std::string> lines{"HOOFBEAT party: each player opens this address on a phone", "  " + address_, ""};
    for (const std::string& line : qrLines_) lines.push_back("  " + line);
    lines.emplace_back("");
    const std::vector<bool> claims = room_.claims();
    const std::vector<std::string> names = room_.players();
    if (claims.empty()) lines.emplace_back("The players' names come once the card's names are entered.");
    for (std::size_t i = 0; i < claims.size(); ++i) {
        const int key = static_cast<int>(i + 1) % 10;
        lines.push_back(
            "  " + std::to_string(key) + "  " + (i < names.size() ? names[i] : "") +
            (claims[i] ? ": a phone holds this place (press " + std::to_string(key) + " to release it)" : ": free"));
    }
    return lines;
}

}  // namespace hoofbeat
