// Party mode's whole card: hoofbeat-term --party on loopback in a
// pseudo-terminal, three players' phones in headless Chromium in a phone's
// emulation making every bet by touch (tests/web/party_phones.mjs), the
// keyboard answering every other question; the card's files and its last
// screen are hoofbeat-sim's for the same keys and time of day. It needs the
// page test's node_modules, so the web step of scripts/test.sh runs it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "party_client.h"

extern char** environ;

namespace hoofbeat {
namespace {

const std::vector<std::string> start = {"--time", "30000", "--date", "12-24-2026"};

// For each player, for each race, the bets [amount, horse, type]: a player
// with no bet on a race, one with three, amounts from the page's own choices.
using Bet = std::array<std::string, 3>;
const std::vector<std::vector<std::vector<Bet>>> plan = {
    {{{"5", "7", "w"}, {"2", "1", "p"}}, {{"3", "2", "s"}}, {}},
    {{{"10", "3", "w"}}, {{"2", "4", "p"}, {"5", "5", "s"}}, {{"20", "8", "w"}}},
    {{}, {{"50", "6", "w"}}, {{"2", "1", "s"}, {"3", "2", "p"}, {"5", "3", "w"}}},
};

std::string planJson() {
    std::string out = "[";
    for (const auto& player : plan) {
        out += out.size() > 1 ? ",[" : "[";
        for (std::size_t r = 0; r < player.size(); ++r) {
            out += r ? ",[" : "[";
            for (std::size_t b = 0; b < player[r].size(); ++b)
                out += std::string(b ? "," : "") + "[\"" + player[r][b][0] + "\",\"" + player[r][b][1] + "\",\"" +
                       player[r][b][2] + "\"]";
            out += "]";
        }
        out += "]";
    }
    return out + "]";
}

// The keys of the whole card as one keyboard would type them, the phones' bets among them.
std::string cardKeys() {
    std::string keys = "nc  3\n3\nann\nbob\ncy\nv ";
    for (std::size_t race = 0; race < 3; ++race) {
        if (race == 0) keys += "n";  // no printed record of bets
        for (const auto& player : plan) {
            for (const Bet& bet : player[race]) keys += bet[0] + "\n" + bet[1] + "\n" + bet[2] + "\n";
            keys += "\n";
        }
        keys += "    ";  // the race begins; each player's results
    }
    return keys + "y  ";  // the champion bettors, the farewell
}

bool isBetForm(const test::Json& input) {
    for (std::size_t row : {9u, 14u})
        if (input["screen"][row].str().find("---- ENTER BETS FOR RACE") != std::string::npos) return true;
    return false;
}

// A wait of the game: the screen it stood on, and the keys it took there.
struct Wait {
    std::vector<std::string> rows;
    bool atBetForm = false;
    std::string keys;
};

std::vector<Wait> waitsOf(const std::vector<test::Json>& trace) {
    std::vector<Wait> waits;
    for (const test::Json& event : trace) {
        if (event["ev"].str() == "input") {
            Wait wait;
            for (std::size_t r = 0; r < 25; ++r) wait.rows.push_back(event["screen"][r].str());
            wait.atBetForm = event["kind"].str() == "line" && isBetForm(event);
            waits.push_back(std::move(wait));
        } else if (event["ev"].str() == "key" && !waits.empty()) {
            waits.back().keys += event["key"].str();
        }
    }
    return waits;
}

TEST(PartyInChromium, ThreePhonesBetAWholeCardAndItEndsAsTheSimulatorsDoes) {
    test::ScratchDir simDir;
    simDir.addProgramFile();
    const test::SimRun sim = test::runSim(simDir.path, cardKeys(), start);
    ASSERT_EQ(sim.status, 0) << sim.errors;
    const std::vector<Wait> waits = waitsOf(sim.trace);

    test::PartyTerm party(start);
    ASSERT_NE(party.address.port, 0) << party.term->output;
    const std::string address = "http://127.0.0.1:" + std::to_string(party.address.port) + party.address.path;
    const std::string script = std::string(HOOFBEAT_SOURCE_DIR) + "/tests/web/party_phones.mjs";
    const std::string planText = planJson();
    std::vector<char*> argv = {const_cast<char*>("node"), const_cast<char*>(script.c_str()),
                               const_cast<char*>(address.c_str()), const_cast<char*>(planText.c_str()), nullptr};
    pid_t phones = -1;
    ASSERT_EQ(posix_spawnp(&phones, "node", nullptr, nullptr, argv.data(), environ), 0);

    // The keyboard answers every question but the bet forms, each once the
    // terminal shows the simulator's screen for it.
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const Wait& wait = waits[i];
        if (wait.atBetForm) continue;
        ASSERT_TRUE(party.term->waitUntil([&] { return party.shows(wait.rows); }, 90)) << "wait " << i
                                                                                       << " never shown; wanted:\n"
                                                                                       <<
            [&] {
                std::string out;
                for (const std::string& row : wait.rows) out += row + "\n";
                return out;
            }() << "the terminal shows:\n" << party.screenRows();
        for (char key : wait.keys) party.term->type(key == '\r' ? "\r" : std::string(1, key));
    }
    const int status = party.term->finish(30);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    int phoneStatus = 0;
    for (int tries = 0; tries < 600 && waitpid(phones, &phoneStatus, WNOHANG) == 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(phones, &phoneStatus, WNOHANG) == 0) {
        kill(phones, SIGKILL);
        waitpid(phones, &phoneStatus, 0);
        FAIL() << "the phones did not end";
    }
    EXPECT_TRUE(WIFEXITED(phoneStatus) && WEXITSTATUS(phoneStatus) == 0) << phoneStatus;

    for (const char* file : {"horses.dat", "players.dat"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(test::fileBytes(simDir.path / file).empty());
        EXPECT_EQ(test::fileBytes(party.dir.path / file), test::fileBytes(simDir.path / file));
    }
}

}  // namespace
}  // namespace hoofbeat
