/*
 * Feeds typed lines to a VirtualGame and checks the questions that set up a racing card: race
 * count, player count, then names. The keys string is a script that the ask functions consume in
 * order, so it needs a line for each refused answer as well as each accepted one. The trace keeps
 * growing while a game lives, which makes the input and beep counts running totals. The caller
 * must store playerCount before askPlayerNames, which asks for that many names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

const std::string racesPrompt = "HOW MANY RACES DO YOU WANT ON THE RACING CARD ? ( 1 - 10 )  ";
const std::string playersPrompt = "HOW MANY PLAYERS ARE THERE ? ( 1 - 10 ) ---------  ";

// The text may hold at most 80 characters, since a longer one would wrap the unsigned subtraction
// and make the string constructor throw.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

int beeps(const VirtualGame& vg) { return static_cast<int>(eventsOf(vg.trace(), "beep").size()); }

TEST(CardSetUp, CountsAndNamesStandAtTheirRowsAndRefusedCountsAreAskedAgainInPlace) {
    VirtualGame vg("0\n11\nabc\n2.5\n\n3\n12\n-1\n2\n  smith, john\nabcdefghijklmno\n");
    Game& game = *vg.game;

    EXPECT_EQ(askRaceCount(game), 3);
    auto inputs = eventsOf(vg.trace(), "input");
    // Five refused lines (0, 11, abc, 2.5 and the empty one) plus the accepted 3.
    ASSERT_EQ(inputs.size(), 6u);
    for (const Json& input : inputs) {  // the question, blanked and asked again on row 3
        EXPECT_EQ(input["screen"][2].str(), padded(racesPrompt));
        EXPECT_EQ(input["cursor"][0].number(), 3);
        EXPECT_EQ(input["cursor"][1].number(), racesPrompt.size() + 1);
    }
    EXPECT_EQ(beeps(vg), 5);

    game.playerCount = askPlayerCount(game);
    EXPECT_EQ(game.playerCount, 2);
    inputs = eventsOf(vg.trace(), "input");
    ASSERT_EQ(inputs.size(), 9u);
    for (std::size_t i = 6; i < 9; ++i) {
        // Index 2 is row 3: the accepted answer stays beside its question while the next one is
        // asked.
        EXPECT_EQ(inputs[i]["screen"][2].str(), padded(racesPrompt + "3"));
        EXPECT_EQ(inputs[i]["screen"][5].str(), padded(playersPrompt));
        EXPECT_EQ(inputs[i]["cursor"][0].number(), 6);
    }
    EXPECT_EQ(beeps(vg), 7);

    askPlayerNames(game);
    EXPECT_EQ(game.players[0].name, "SMITH");
    EXPECT_EQ(game.players[1].name, "ABCDEFGHIJKL");
    EXPECT_EQ(game.players[2].name, "");
    inputs = eventsOf(vg.trace(), "input");
    ASSERT_EQ(inputs.size(), 11u);
    const std::string namePrompt1 = "ENTER NAME OF PLAYER ---------   1        ";
    EXPECT_EQ(inputs[9]["cursor"][0].number(), 9);
    EXPECT_EQ(inputs[9]["cursor"][1].number(), namePrompt1.size() + 1);
    EXPECT_EQ(vg.row(3), padded(racesPrompt + "3"));
    EXPECT_EQ(vg.row(6), padded(playersPrompt + "2"));
    // The row keeps the typing as it was; cutting at the comma and upper-casing affect the stored
    // name alone.
    EXPECT_EQ(vg.row(9), padded(namePrompt1 + "  smith, john"));
    EXPECT_EQ(vg.row(10), std::string(80, ' '));
    EXPECT_EQ(vg.row(11), padded("ENTER NAME OF PLAYER ---------   2        abcdefghijklmno"));
    EXPECT_EQ(vg.platform.text.row, 13);  // the empty line after the last name
    EXPECT_EQ(beeps(vg), 7);
}

TEST(CardSetUp, OnlyAWholeNumberFrom1To10IsACount) {
    struct Case {
        std::string line;
        int accepted;  // 0: refused
    };
    // 1e1 and 10.0 pass because the value counts, not the spelling, while 0.999999 must not be
    // rounded up to 1.
    const std::vector<Case> cases = {
        {"1", 1},     {"10", 10}, {"  7 horses", 7},   {"1e1", 10},
        {"10.0", 10}, {"0", 0},   {"11", 0},           {"2.5", 0},
        {"-3", 0},    {"", 0},    {"abc", 0},          {"0.999999", 0},
        {"1e999", 0}, {"inf", 0}, {"\x01\x7f\xff", 0}, {std::string(300, '9'), 0},
    };
    for (const Case& c : cases) {
        VirtualGame vg(c.line + "\n5\n");
        EXPECT_EQ(askRaceCount(*vg.game), c.accepted == 0 ? 5 : c.accepted) << c.line;
        // The 300 nines give 46 beeps: 45 for the keys past the 255 a line holds and one for the
        // refused number.
        EXPECT_EQ(beeps(vg), c.accepted == 0 ? (c.line.size() > 255 ? 46 : 1) : 0) << c.line;
    }
}

TEST(CardSetUp, NameIsTheUpperCasedTextBeforeTheCommaCutTo12) {
    struct Case {
        const char* typed;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"  smith, john", "SMITH"},
        {"Ann Lee  ", "ANN LEE  "},         // trailing blanks stay
        {"\"doe, jane\", x", "DOE, JANE"},  // a quoted name may hold a comma
        {"\"ab", "AB"},                     // no closing quote: the rest of the line
        {"", ""},
        {"     ", ""},
        {",first", ""},
        {"x~!@#$%^&*()_+{}|:<>?", "X~!@#$%^&*()"},
        {"fifteen letters", "FIFTEEN LETT"},
    };
    std::string keys;
    for (const Case& c : cases) keys += std::string(c.typed) + "\n";
    VirtualGame vg(keys);
    vg.game->playerCount = static_cast<int>(cases.size());
    askPlayerNames(*vg.game);
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(vg.game->players[i].name, cases[i].name) << cases[i].typed;
    // A name is never refused here, not even an empty one.
    EXPECT_EQ(beeps(vg), 0);
}

}  // namespace
}  // namespace hoofbeat::test
