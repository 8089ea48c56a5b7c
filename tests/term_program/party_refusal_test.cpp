// Party mode's server against every request that is not a player's own bet
// at that player's own bet form: each is refused, nothing reaches the game,
// and the keyboard plays the card on to the same end as hoofbeat-sim.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "party_client.h"

namespace hoofbeat {
namespace {

const std::vector<std::string> start = {"--time", "3600", "--date", "12-24-2026"};

std::string tokenOf(const test::HttpAnswer& claimed) {
    // The text searched for is 9 characters long, so the token begins 9 past its start and runs
    // for 32. An answer with no token gives an empty string, which the callers catch by asking for
    // a size of 32.
    const std::size_t at = claimed.body.find("\"token\":\"");
    return at == std::string::npos ? "" : claimed.body.substr(at + 9, 32);
}

// Waits for the words on the game's screen, then types the keys.
void typeAt(test::PartyTerm& party, const std::string& words, const std::string& keys) {
    // A failed ASSERT leaves only this helper: the keys are not typed, but the calling test runs
    // on to its next step.
    ASSERT_TRUE(party.term->waitUntil([&] { return party.showsText(words); }, 30)) << words << " never shown:\n"
                                                                                   << party.screenRows();
    party.term->type(keys);
}

std::vector<std::string> screenNow(test::PartyTerm& party) {
    // Gives a key that was wrongly passed to the game up to 100 ms to show before the rows are
    // copied. The pump returns at the first output, so it is one read at most.
    party.term->pump(100);
    std::vector<std::string> rows;
    const std::string all = party.screenRows();
    // screenRows ends each row with a line end, so 25 rows give 25 entries with no empty one after
    // them, the form that PartyTerm::shows takes.
    for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
        rows.push_back(all.substr(at, end - at));
    return rows;
}

// A thousand connections at once, each asking as it is told. The number
// that the server neither refused nor closed within the time.
int unansweredOfAThousand(int port, const std::vector<std::string>& asked) {
    constexpr int connections = 1000;
    std::vector<int> sockets;
    for (int i = 0; i < connections; ++i) {
        // Non-blocking, so that connect returns before the handshake is done and the connections
        // are all under way together; poll reports later how each one went.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        sockets.push_back(fd);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    // sent marks the connections whose request has gone out, over those refused or closed. open
    // counts the ones not yet over and is the result.
    std::vector<bool> sent(connections, false), over(connections, false);
    int open = connections;
    while (open > 0 && std::chrono::steady_clock::now() < end) {
        std::vector<pollfd> watched;
        for (int i = 0; i < connections; ++i)
            if (!over[i]) watched.push_back({sockets[i], static_cast<short>(POLLIN | (sent[i] ? 0 : POLLOUT)), 0});
        // POLLOUT is asked for only until the request is sent: a connected socket is nearly always
        // writable, and poll would return at once on each round.
        poll(watched.data(), watched.size(), 100);
        for (const pollfd& w : watched) {
            // The poll list leaves out the finished connections, so a place in it is not the
            // connection's index; the socket's number leads back to it.
            const int i = static_cast<int>(std::find(sockets.begin(), sockets.end(), w.fd) - sockets.begin());
            if ((w.revents & POLLOUT) != 0 && !sent[i]) {
                sent[i] = true;
                // The requests are dealt out in turn: with two of them, even connections send the
                // first and odd ones the second.
                const std::string& request = asked[static_cast<std::size_t>(i) % asked.size()];
                send(w.fd, request.data(), request.size(), MSG_NOSIGNAL);
            }
            if ((w.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                char buffer[512];
                const ssize_t n = recv(w.fd, buffer, sizeof buffer, 0);
                // A 4xx answer, a close or an error ends the connection's part. Other data leaves
                // it counted as open until a later close. The test of n comes first, so a negative
                // n never becomes a length.
                if (n <= 0 || std::string_view(buffer, static_cast<std::size_t>(n)).starts_with("HTTP/1.1 4")) {
                    over[i] = true;
                    --open;
                }
            }
        }
    }
    for (int fd : sockets) close(fd);
    return open;
}

// How many TCP sockets the process listens on, from the system's own tables.
int listeningSockets(pid_t pid) {
    // The system's tables list the sockets of other processes too, so the listening ones are
    // collected first and then matched against this process's own descriptors.
    std::set<std::string> listening;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        // The first line holds the column headings.
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            // The fields are split at spaces and taken by position: the inode is the tenth,
            // because the two queue sizes are joined by a colon into one word, and so are the
            // timer's two values.
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            // 0A is the state of a listening socket. The name is built as the links in
            // /proc/PID/fd spell it, so that the two can be compared as text.
            if (state == "0A") listening.insert("socket:[" + inode + "]");
        }
    }
    int found = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        // A descriptor can close between the listing and this read; with the error code it is
        // passed over instead of throwing.
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(fd.path(), error);
        if (!error && listening.count(target.string()) != 0) ++found;
    }
    return found;
}

// The same count is taken without and with --party. The 1 of the second game shows that the
// counting does find a listener, so the 0 of the first means something.
TEST(PartyRefusals, WithoutPartyNothingListens) {
    test::ScratchDir dir;
    dir.addProgramFile();
    std::filesystem::copy_file(HOOFBEAT_TERM, dir.path / "hoofbeat-term");
    test::PtyProgram plain(dir.path / "hoofbeat-term", {"--no-sound"}, 80, 25);
    ASSERT_TRUE(plain.waitUntil([&] { return plain.terminal.screen.alternateScreen; }, 10));
    EXPECT_EQ(listeningSockets(plain.pid), 0);
    plain.type("\x03");
    plain.finish(10);

    test::PartyTerm party({});
    ASSERT_NE(party.address.port, 0);
    EXPECT_EQ(listeningSockets(party.term->pid), 1);
}

// One card is played through, and the order of the steps matters: the refusals come while ann's
// form waits for its first amount, then the panel, a bet half typed, the crowd, and last the
// phone's accepted bet. As no refused request may leave a key behind, the files at the end must
// equal a simulator's run that types the accepted bets alone.
TEST(PartyRefusals, NothingButAPlayersOwnBetAtTheirOwnFormIsTyped) {
    test::PartyTerm party(start);
    ASSERT_NE(party.address.port, 0) << party.term->output;
    const int port = party.address.port;
    const std::string at = party.address.path;

    // Two players, one race, the card viewed; up to ann's bet form.
    typeAt(party, "CREATE A NEW CHAMPION", "n");
    typeAt(party, "WHICH TYPE OF GRAPHICS", "c");
    typeAt(party, "E N J O Y", " ");
    typeAt(party, "MUSIC YOU HEARD", " ");
    // Answers four questions in one go: one race, two players, and their names. Ann is therefore
    // player 1 and bob player 2 in the claims below.
    typeAt(party, "HOW MANY RACES", "1\r2\rann\rbob\r");
    typeAt(party, "PRESS  (v)", "v");
    typeAt(party, "BEGIN ENTERING BETS", " ");
    typeAt(party, "PRINTED RECORD OF BETS", "n");
    ASSERT_TRUE(party.term->waitUntil([&] { return party.showsText(" ANN        ---- ENTER BETS FOR RACE"); }, 30));

    const std::string ann = tokenOf(test::httpPost(port, at + "claim", "player=1"));
    const std::string bob = tokenOf(test::httpPost(port, at + "claim", "player=2"));
    ASSERT_EQ(ann.size(), 32u);
    ASSERT_EQ(bob.size(), 32u);
    ASSERT_NE(ann, bob);
    // The path begins "/p/", so at[3] is the secret's first digit. The wrong secret is 32 digits
    // of 1 if that digit is 0, and of 0 otherwise: the right shape, but different from the real
    // one in its first place.
    const std::string wrongSecret = "/p/" + std::string(32, at[3] == '0' ? '1' : '0') + "/";

    struct Refusal {
        const char* what;
        std::string request;
        int status;
    };
    // Builds the text only, so that the table can hold requests of every kind and send them all by
    // httpExchange. Connection: close lets that function finish at the server's close instead of
    // waiting out its time.
    auto get = [](const std::string& path, const std::string& token = "") {
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
               (token.empty() ? "" : "X-Phone: " + token + "\r\n") + "\r\n";
    };
    auto post = [](const std::string& path, const std::string& body, const std::string& token = "") {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
               (token.empty() ? "" : "X-Phone: " + token + "\r\n") +
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    };
    const std::string tenMegabytes(10 * 1024 * 1024, 'a');
    // The status tells which check refused: 403 for the secret, the phone or the method, 404 for a
    // path or player that does not exist, 409 for a place taken or a form that is not the phone's,
    // 422 for the fields, 413 for the size. The field cases carry ann's own token at her own form,
    // so that the field alone is at fault. %0D decodes to a carriage return, the key that ends an
    // answer.
    const std::vector<Refusal> refusals = {
        {"no secret", get("/"), 403},
        {"no secret, a bet", post("/bet", "amount=5&horse=7&type=w", ann), 403},
        {"a wrong secret", get(wrongSecret + "state", ann), 403},
        {"a wrong secret, a bet", post(wrongSecret + "bet", "amount=5&horse=7&type=w", ann), 403},
        {"the secret cut short", get(at.substr(0, at.size() - 2) + "/state"), 403},
        {"a path out of the page", get(at + "../../../etc/passwd"), 404},
        {"a path out of the page, encoded", get(at + "..%2f..%2fetc%2fpasswd"), 404},
        {"a file the page does not have", get(at + "party.js.map"), 404},
        {"a method the server does not take", "DELETE " + at + "bet HTTP/1.1\r\nHost: x\r\n\r\n", 403},
        {"a second phone for a claimed player", post(at + "claim", "player=1"), 409},
        {"a player the card does not have", post(at + "claim", "player=3"), 404},
        {"a bet from no phone", post(at + "bet", "amount=5&horse=7&type=w"), 403},
        {"a bet from a made-up phone", post(at + "bet", "amount=5&horse=7&type=w", std::string(32, 'f')), 403},
        {"another player's phone at ann's form", post(at + "bet", "amount=5&horse=7&type=w", bob), 409},
        {"another player's phone ending ann's bets", post(at + "done", "", bob), 409},
        {"an amount below the least bet", post(at + "bet", "amount=1&horse=7&type=w", ann), 422},
        {"an amount of letters", post(at + "bet", "amount=5x&horse=7&type=w", ann), 422},
        {"a negative amount", post(at + "bet", "amount=-3&horse=7&type=w", ann), 422},
        {"an amount with a line end in it", post(at + "bet", "amount=5%0D7&horse=7&type=w", ann), 422},
        {"a horse the race does not have", post(at + "bet", "amount=5&horse=9&type=w", ann), 422},
        {"a part of a horse", post(at + "bet", "amount=5&horse=1.5&type=w", ann), 422},
        {"a capital bet type", post(at + "bet", "amount=5&horse=7&type=W", ann), 422},
        {"a key beside the bet type", post(at + "bet", "amount=5&horse=7&type=w%0D%0D", ann), 422},
        {"a request without the form's fields", post(at + "bet", "", ann), 422},
        {"a 10 MB body", post(at + "bet", tenMegabytes, ann), 413},
    };
    // Taken once, before the loop, so each request is held against the same untouched screen and a
    // key typed by one of them fails the cases after it as well.
    const std::vector<std::string> before = screenNow(party);
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        EXPECT_EQ(test::httpExchange(port, refusal.request).status, refusal.status);
        EXPECT_EQ(screenNow(party), before) << "typed into the game";
    }

    // Ctrl-P shows the party's panel; there the keyboard gives bob's place
    // back: his old phone is refused, a new one takes it, and any other key
    // returns to the game's screen as it stood, nothing typed.
    party.term->type("\x10");
    ASSERT_TRUE(party.term->waitUntil([&] { return party.showsText("2 bob: on a phone"); }, 10))
        << party.screenRows();
    party.term->type("2");
    ASSERT_TRUE(party.term->waitUntil([&] { return party.showsText("2 bob: free"); }, 10)) << party.screenRows();
    // The same bet with the same token got 409 in the table, as a known phone at another's form.
    // 403 now shows that the token itself has stopped counting.
    EXPECT_EQ(test::httpPost(port, at + "bet", "amount=5&horse=7&type=w", bob).status, 403);
    EXPECT_EQ(tokenOf(test::httpPost(port, at + "claim", "player=2")).size(), 32u);
    party.term->type("q");
    // First waits for the panel to go, then looks once more for a key that arrives late.
    ASSERT_TRUE(party.term->waitUntil([&] { return party.shows(before); }, 10)) << party.screenRows();
    EXPECT_EQ(screenNow(party), before) << "typed into the game";

    // Outside its bet form: the keyboard has begun ann's bet, at the horse.
    party.term->type("5\r");
    // Column 26 is the horse's field. Without this wait the requests below could reach the server
    // while the form still stands at its first field, where ann's phone may bet.
    ASSERT_TRUE(party.term->waitUntil([&] { return party.term->terminal.screen.column == 26; }, 10));
    const std::vector<std::string> atHorse = screenNow(party);
    // Both requests are well formed and come from the right phone; they are refused only because a
    // bet has been begun.
    EXPECT_EQ(test::httpPost(port, at + "bet", "amount=2&horse=3&type=s", ann).status, 409);
    EXPECT_EQ(test::httpPost(port, at + "done", "", ann).status, 409);
    EXPECT_EQ(screenNow(party), atHorse) << "typed into the game";
    // Completes the keyboard's bet of 5 on horse 7, the first one in the simulator's keys below.
    party.term->type("7\rw\r");

    // A crowd of connections, then a burst past the rate: refused, and the
    // phone's own requests are answered again afterwards.
    EXPECT_EQ(unansweredOfAThousand(port, {get(wrongSecret + "state"), post(at + "bet", "amount=5&horse=7&type=w")}),
              0);
    int tooMany = 0;
    // Each 429 adds one. How many there are depends on the machine's speed, so the test asks only
    // for more than none.
    for (int i = 0; i < 200; ++i) tooMany += test::httpGet(port, at + "state?since=0", ann).status == 429;
    EXPECT_GT(tooMany, 0);
    // The pause lets the rate limit ease before the same request is expected to succeed.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(test::httpGet(port, at + "state?since=0", ann).status, 200);

    // Ann's phone makes her second bet and ends her bets; the keyboard the rest.
    ASSERT_TRUE(party.term->waitUntil([&] { return party.term->terminal.screen.column == 3; }, 10));
    EXPECT_EQ(test::httpPost(port, at + "bet", "amount=2.50&horse=3&type=s", ann).status, 200);
    ASSERT_TRUE(
        party.term->waitUntil([&] { return party.showsText("$ 2.50                   3                  s"); }, 10))
        << party.screenRows();
    // The bet can be read on the screen before the form is waiting again, so the cursor's row is
    // awaited too; ending the bets in the middle of one is refused.
    ASSERT_TRUE(party.term->waitUntil([&] { return party.term->terminal.screen.row == 21; }, 10));
    EXPECT_EQ(test::httpPost(port, at + "done", "", ann).status, 200);
    // An empty amount ends bob's bets with none made.
    typeAt(party, " BOB        ---- ENTER BETS FOR RACE", "\r");
    typeAt(party, "BEGIN RACE", " ");
    typeAt(party, "ANN  -------- EARNINGS", " ");
    typeAt(party, "BOB  -------- EARNINGS", " ");
    typeAt(party, "VIEW THE LIST OF CHAMPION BETTORS", "n");
    typeAt(party, "EXIT THE GAME", " ");
    const int status = party.term->finish(20);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    test::ScratchDir sim;
    sim.addProgramFile();
    // The same card from one keyboard: 5 on 7 to w as typed, 2.50 on 3 to s as the phone sent it,
    // then two empty amounts that end ann's and bob's forms. The time and date are the same as the
    // party's, so that the two runs can be compared byte for byte.
    const test::SimRun run = test::runSim(sim.path, "nc  1\n2\nann\nbob\nv n5\n7\nw\n2.50\n3\ns\n\n\n   n ", start);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const char* file : {"horses.dat", "players.dat"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(test::fileBytes(party.dir.path / file), test::fileBytes(sim.path / file));
        // Two empty files would be equal as well, so the simulator's must hold something.
        EXPECT_FALSE(test::fileBytes(sim.path / file).empty());
    }
}

}  // namespace
}  // namespace hoofbeat
