/*
 * Runs the winner's circle screen and the question about viewing it on a virtual platform, then
 * judges both by the trace of what was played, paused for and shown. Each test hands its keys to a
 * VirtualGame before calling into the game. The screens recorded with the input events are
 * compared with expected rows of 80 characters, which start from the empty screen and have entries
 * written over it. Event times are compared too, to show that no key is awaited while the tune
 * still plays.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/ui/screen.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

// An 80-character row holding each text from its column on, blanks elsewhere.
std::string placed(const std::map<int, std::string>& texts) {
    // Columns count from 1, so a text at column 24 starts at offset 23. The replacement overwrites
    // as many blanks as the text is long, which keeps the row at 80 characters as long as the text
    // ends by column 80; a longer one would stretch the row and fail the comparison.
    std::string row(80, ' ');
    for (const auto& [column, text] : texts) row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

std::vector<std::string> screenOf(const Json& event) {
    std::vector<std::string> screen;
    for (const Json& row : event["screen"].array()) screen.push_back(row.str());
    return screen;
}

// The screen with no entries: headings, labels, separators and the key prompt.
std::vector<std::string> emptyCircle() {
    // One short of the row width, so column 80 stays blank on separator rows too.
    const std::string separator(79, '=');
    const std::map<int, std::string> rows = {
        {1, "              THE WINNER'S CIRCLE ----- CHAMPION BETTORS !"},
        {2, "              ******************************************"},
        {4, "                          player's          amount      amount  horse's   date"},
        {5, "                            name             won         bet     odds    played"},
        {6, "                          ^^^^^^^           ^^^^^^      ^^^^^^  ^^^^^^^  ^^^^^^"},
        {7, "- THIS RACING CARD -"},
        {8, "   highest payoff"},
        {9, "   on a single bet"},
        {10, separator},
        {11, "    - ALL TIME -"},
        {12, "   highest payoff"},
        {13, "   on a single bet"},
        {14, separator},
        {15, "    - ALL TIME -"},
        {16, "   most won on an"},
        {17, "  entire racing card"},
        {18, separator},
        {19, "    - ALL TIME -"},
        {20, "   most lost on an"},
        {21, "  entire racing card"},
        {22, separator},
        {24, "                     HIT ANY KEY TO CONTINUE !"},
    };
    // Rows missing from the map, which are 3, 23 and 25, keep their 80 blanks and so must be blank
    // on the real screen as well.
    std::vector<std::string> screen(25, std::string(80, ' '));
    for (const auto& [row, text] : rows) screen[static_cast<std::size_t>(row - 1)] = placed({{1, text}});
    return screen;
}

// Keeps the order of the trace, so a comparison checks the sequence of the pauses and not just
// their total.
std::vector<double> pausesOf(const std::vector<Json>& trace) {
    std::vector<double> seconds;
    for (const Json& e : eventsOf(trace, "pause")) seconds.push_back(e["seconds"].number());
    return seconds;
}

TEST(WinnersCircle, EmptyListsShowLabelsAndSeparatorsOnlyAndTheTunePlaysToItsEnd) {
    VirtualGame vg(" ");
    showWinnersCircle(*vg.game);
    auto trace = vg.trace();
    auto inputs = eventsOf(trace, "input");
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(screenOf(inputs[0]), emptyCircle());
    EXPECT_EQ(pausesOf(trace), (std::vector<double>{0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}));

    auto plays = eventsOf(trace, "play");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0]["music"].str(), "mb o3  t55 l4el8g.l16gl8cdecl8dl16d.l32dl8dl16ed cl32cd l16ec l4d");
    EXPECT_EQ(plays[1]["music"].str(), "o4el8g.l16gl8cdecl8dl16d.l32dl8dl16ed cl32cd l16ed l4c");
    // The tune comes in two plays, so its end is the start of the first plus the third value of
    // each note, its length in seconds, over both.
    double tuneEnd = plays[0]["t"].number();
    for (const Json& play : plays) {
        for (const Json& note : play["notes"].array()) tuneEnd += note[2].number();
    }
    // The tolerance allows for rounding in the sum of many note lengths.
    EXPECT_GE(inputs[0]["t"].number(), tuneEnd - 1e-3);
    // The tune is started under the title, before the headings.
    EXPECT_LE(plays[0]["t"].number(), eventsOf(trace, "pause")[0]["t"].number());
}

TEST(WinnersCircle, EntriesFillEachBlockFromItsFirstLabelRowWithTheirRankInTheList) {
    VirtualGame vg(" ");
    Game& game = *vg.game;
    // The lists cover the cases that matter: two ranks, a full list, a single entry, and one with
    // an empty rank before its entry. The padded and the bare names must look the same on the
    // screen.
    game.cardBook.lists[0][0] = ChampionRecord{"ACE", 27, 5, 5, 1, "01-02-90"};
    game.cardBook.lists[0][1] = ChampionRecord{"BOB", 9.9f, 2, 11, 2, "01-02-90"};
    game.allTime.lists[0] = {ChampionRecord{"ZED         ", 1234.5f, 100, 13, 4, "12-31-89"},
                             ChampionRecord{"ACE", 27, 5, 5, 1, "01-02-90"},
                             ChampionRecord{"YUL", 20, 10, 1, 1, "03-03-88"}};
    game.allTime.lists[1][0] = ChampionRecord{"ACE", 25, 0, 0, 0, "01-02-90"};
    // Ranks are counted in the list: an entry after an empty rank keeps its number.
    game.allTime.lists[2][1] = ChampionRecord{"BOB", 18, 0, 0, 0, "01-02-90"};
    showWinnersCircle(game);

    std::vector<std::string> expected = emptyCircle();
    // Writes over a row of the empty screen instead of building a new one, so the label on the
    // left must survive beside the entry.
    const auto set = [&](int row, const std::map<int, std::string>& texts) {
        std::string& line = expected[static_cast<std::size_t>(row - 1)];
        for (const auto& [column, text] : texts) line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    };
    set(7, {{24, "1."}, {27, "ACE"}, {40, "     $27.00"}, {52, "      $5.00"}, {66, " 5:1"}, {72, "01-02-90"}});
    set(8, {{24, "2."}, {27, "BOB"}, {40, "      $9.90"}, {52, "      $2.00"}, {66, "11:2"}, {72, "01-02-90"}});
    set(11, {{24, "1."}, {27, "ZED"}, {40, "   $1234.50"}, {52, "    $100.00"}, {66, "13:4"}, {72, "12-31-89"}});
    set(12, {{24, "2."}, {27, "ACE"}, {40, "     $27.00"}, {52, "      $5.00"}, {66, " 5:1"}, {72, "01-02-90"}});
    set(13, {{24, "3."}, {27, "YUL"}, {40, "     $20.00"}, {52, "     $10.00"}, {66, " 1:1"}, {72, "03-03-88"}});
    set(15, {{24, "1."}, {27, "ACE"}, {40, "     $25.00"}, {72, "01-02-90"}});
    set(19, {{24, "2."}, {27, "BOB"}, {40, "     $18.00"}, {72, "01-02-90"}});
    auto trace = vg.trace();
    EXPECT_EQ(screenOf(eventsOf(trace, "input").at(0)), expected);
    // After four half seconds, each of the four blocks takes one second and then a quarter for
    // each entry shown. With 2, 3, 1 and 1 entries that makes seven quarters; the empty rank in
    // the last block adds none.
    EXPECT_EQ(pausesOf(trace),
              (std::vector<double>{0.5, 0.5, 0.5, 0.5, 1, 0.25, 0.25, 1, 0.25, 0.25, 0.25, 1, 0.25, 1, 0.25}));
}

TEST(ViewChampionsQuestion, WaitsForTheTuneAsksBelowTheCursorAndTakesOnlyLowerCase) {
    // Capital Y, capital N and x are each refused with a beep, and only the last key answers: four
    // inputs, three beeps.
    VirtualGame vg("YNxn");
    playMusic(vg.platform, "mb t180 l8 cdefg");
    locate(vg.platform, 12, 1);
    EXPECT_EQ(askViewChampions(*vg.game), 'n');
    auto trace = vg.trace();
    EXPECT_EQ(eventsOf(trace, "beep").size(), 3u);
    auto inputs = eventsOf(trace, "input");
    ASSERT_EQ(inputs.size(), 4u);
    const auto plays = eventsOf(trace, "play");
    double tuneEnd = plays.at(0)["t"].number();
    for (const Json& note : plays.at(0)["notes"].array()) tuneEnd += note[2].number();
    EXPECT_GE(inputs[0]["t"].number(), tuneEnd - 1e-3);
    // Checked at each of the four inputs, so a refused key must neither disturb the question on
    // row 12 nor leave anything on row 13.
    for (const Json& input : inputs) {
        EXPECT_EQ(input["screen"][11].str(),
                  placed({{1, "          DO YOU WANT TO VIEW THE LIST OF CHAMPION BETTORS ?  (y/n)"}}));
        EXPECT_EQ(input["screen"][12].str(), std::string(80, ' '));
    }
}

}  // namespace
}  // namespace hoofbeat::test
