/*
 * Adds the party's command-line options, opens a party with its server and lays out the panel for
 * the terminal. Party::open starts the server on the party's own room, asks it for the address the
 * phones use and makes the QR code from that address. listenerOver puts a listener on the same
 * room, and panel reads the names and claims back from there.
 */
#include "host/party/party.h"

#include <algorithm>

#include "host/party/party_network.h"
#include "host/party/qr_code.h"

namespace hoofbeat {

// Both handlers below write through a reference to party, so it must live until the options have
// been read.
void addPartyOptions(StartOptions& options, PartyOptions& party) {
    options.addSwitch("--party", "the players bet from their phones: a web server on the local network", party.on);
    options.add({"--party-port", OptionValue::Always, "N", "the party's port (a free one otherwise)",
                 [&party](const std::optional<std::string>& value) -> std::optional<std::string> {
                     const std::string& text = *value;
                     // Digits only, and five at most, keep stoi from throwing; the range test
                     // after it refuses values such as 0 and 70000.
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
                     if (!isIpv4Address(*value)) return "--party-address takes an IPv4 address such as 192.168.1.20";
                     party.address = *value;
                     return std::nullopt;
                 }});
}

std::unique_ptr<Party> Party::open(const PartyOptions& options, std::string& error) {
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<Party> party(new Party);
    // server_ is declared after room_, so it is destroyed first, while the room it was started on
    // still exists.
    party->server_ = PartyServer::start(party->room_, {options.address, options.port}, error);
    if (!party->server_) return nullptr;
    party->address_ = party->server_->addressFor(partyHost(options.address));
    // Without a code qrLines_ stays empty, and the panel shows the address and the places alone.
    if (const std::optional<QrCode> code = qrCodeOf(party->address_)) party->qrLines_ = qrCodeLines(*code);
    return party;
}

PlatformListener& Party::listenerOver(PlatformListener* next) {
    // A second call destroys the earlier listener, so a reference from the first must be out of
    // use by then.
    listener_.emplace(room_, next);
    return *listener_;
}

std::vector<std::string> Party::panel() {
    // The players' places beside the code, so that it all fits a 25-row terminal.
    std::vector<std::string> places;
    // Claims and names come from two separate calls, so the loop below stops at the shorter of the
    // two.
    const std::vector<bool> claims = room_.claims();
    const std::vector<std::string> names = room_.players();
    if (names.empty()) places = {"The players' names come", "once they are entered."};
    for (std::size_t i = 0; i < names.size() && i < claims.size(); ++i)
        places.push_back(std::to_string((i + 1) % 10) + " " + names[i] + (claims[i] ? ": on a phone" : ": free"));
    if (!names.empty()) places.insert(places.end(), {"", "A digit gives a phone's", "place back."});
    std::vector<std::string> lines{"HOOFBEAT party: each player opens this address on a phone", "  " + address_, ""};
    std::size_t codeWidth = 0;  // in characters: the blocks are several bytes each
    // UTF-8 continuation bytes match 10xxxxxx and are not counted: a half block of the bytes E2 96
    // 80 adds one.
    if (!qrLines_.empty())
        for (unsigned char byte : qrLines_.front()) codeWidth += (byte & 0xC0) != 0x80;
    for (std::size_t row = 0; row < std::max(qrLines_.size(), places.size()); ++row) {
        // Every line of the code is as many characters wide; below it, as many blanks.
        const std::string code = row < qrLines_.size() ? qrLines_[row] : std::string(codeWidth, ' ');
        lines.push_back("  " + code + "  " + (row < places.size() ? places[row] : ""));
    }
    return lines;
}

}  // namespace hoofbeat
