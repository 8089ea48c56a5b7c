// What the party asks of the system's sockets and random source, which the
// POSIX and the Windows builds each do their own way: the address option
// read as the system reads one, the server's port its own, the secret's
// random digits.
#include <gtest/gtest.h>

#include <set>

#include "host/party/party.h"
#include "host/party/party_secret.h"

namespace hoofbeat {
namespace {

std::optional<OptionsEnd> readPartyAddress(const std::string& value, PartyOptions& party) {
    StartOptions options("hoofbeat-test");
    addPartyOptions(options, party);
    return options.read({"--party-address", value});
}

TEST(PartyNetwork, TheAddressOptionTakesAnIpv4AddressAlone) {
    for (const char* address : {"127.0.0.1", "192.168.1.20", "0.0.0.0", "255.255.255.255"}) {
        PartyOptions party;
        EXPECT_EQ(readPartyAddress(address, party), std::nullopt) << address;
        EXPECT_EQ(party.address, address);
    }
    for (const char* refused : {"", "localhost", "256.1.1.1", "1.2.3", "1.2.3.4.5", "1.2.3.4 ", " 1.2.3.4", "::1",
                                "1.2.3.-4", "0x7f.0.0.1"}) {
        PartyOptions party;
        const std::optional<OptionsEnd> end = readPartyAddress(refused, party);
        ASSERT_TRUE(end) << '"' << refused << '"';
        EXPECT_EQ(end->status, 2);
        EXPECT_EQ(end->errors.rfind("hoofbeat-test: --party-address takes an IPv4 address such as 192.168.1.20\n", 0),
                  0u)
            << end->errors;
        EXPECT_EQ(party.address, "0.0.0.0");
    }
}

// The port the phones reach, from the address a server gives them.
int portOf(const PartyServer& server) {
    const std::string address = server.addressFor("127.0.0.1");
    const std::size_t colon = address.rfind(':');
    return std::stoi(address.substr(colon + 1));
}

TEST(PartyNetwork, APortListenedOnIsNotSharedWithAnotherServer) {
    PartyInbox inbox;
    PartyRoom room(inbox);
    std::string error;
    const std::unique_ptr<PartyServer> first = PartyServer::start(room, {"127.0.0.1", 0}, error);
    ASSERT_TRUE(first) << error;
    const int port = portOf(*first);
    ASSERT_GT(port, 0);
    // Another program on the same port would take the phones' requests.
    PartyInbox otherInbox;
    PartyRoom otherRoom(otherInbox);
    EXPECT_EQ(PartyServer::start(otherRoom, {"127.0.0.1", port}, error), nullptr);
    EXPECT_EQ(error, "the party cannot listen on 127.0.0.1:" + std::to_string(port));
}

TEST(PartyNetwork, SecretsAreThirtyTwoHexDigitsNeverTheSame) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::optional<std::string> token = randomToken();
        ASSERT_TRUE(token);
        EXPECT_EQ(token->size(), 32u);
        EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos) << *token;
        seen.insert(*token);
    }
    EXPECT_EQ(seen.size(), 20u);
}

TEST(PartyNetwork, EveryNetworkIsReachedByAnAddressOfThisComputer) {
    EXPECT_EQ(partyHost("192.168.1.20"), "192.168.1.20");
    // The first address that is not the loopback one, or the loopback one
    // where there is no other: an address a phone can type, either way.
    PartyOptions party;
    const std::string host = partyHost("0.0.0.0");
    EXPECT_EQ(readPartyAddress(host, party), std::nullopt) << host;
    EXPECT_NE(host, "0.0.0.0");
}

}  // namespace
}  // namespace hoofbeat
