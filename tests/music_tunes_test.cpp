/*
 * Builds tunes in a virtual game and compares them with the test's own build from the same word
 * tables. Both sides start from one random state: the game draws from its generator, the test from
 * a copy taken beforehand. Equal text shows the right tokens in the right order, and equal end
 * states show that no draw was added or left out. Tunes with fixed text are compared with
 * literals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

// The tune the builder must make from these draws: a blank, then countA
// tokens of the first table, countB of the second, countC of the third.
std::string expectedTune(const WordTables& words, Random& replay, int countA, int countB, int countC) {
    std::string tune = " ";
    // Draws count from 1 and the tables from 0, hence the minus 1. Each draw moves replay on, so
    // the three loops must run in the builder's order.
    for (int i = 0; i < countA; ++i) tune += words.tuneTokensA[static_cast<std::size_t>(drawWhole(replay, 1, 11) - 1)];
    for (int i = 0; i < countB; ++i) tune += words.tuneTokensB[static_cast<std::size_t>(drawWhole(replay, 1, 13) - 1)];
    for (int i = 0; i < countC; ++i) tune += words.tuneTokensC[static_cast<std::size_t>(drawWhole(replay, 1, 12) - 1)];
    return tune;
}

TEST(BuildRandomTune, ABlankThenEachTablesTokensInTurnAndEachBuildReplacesTheLast) {
    VirtualGame vg;
    Game& game = *vg.game;
    loadConditionAndTuneWords(game.words);
    game.random = seedRandom(4321.5);
    Random replay = game.random;

    buildRandomTune(game, 15, 5, 7);
    EXPECT_EQ(game.tune, expectedTune(game.words, replay, 15, 5, 7));
    // The check above moved replay on by 15 + 5 + 7 = 27 draws, as the first build did the game's
    // generator, so both start this one-token tune from the same place.
    buildRandomTune(game, 1, 0, 0);
    EXPECT_EQ(game.tune, expectedTune(game.words, replay, 1, 0, 0));
    EXPECT_EQ(game.random.state, replay.state);  // one draw a token, no more
}

struct PostTuneCase {
    int number;
    std::vector<std::string> strings;  // empty: the lead-in and a new random tune
};

TEST(PlayPostTune, EachNumberPlaysItsTuneAndAnyOtherNumberTheFourth) {
    const std::vector<std::string> fourth{"mb o3 t130 l8 d l16 dd l8d l16dd l8d l16dd l8dd l4gl2b p4",
                                          "l8d l16dd l8d l16dd l8d l16dd l8dd l8ddef+ l2g"};
    const PostTuneCase cases[] = {
        {1, {"mb t130 l8 o3 ggeg agl4e l8e l4d. l8e l4d. l8ggeg agl4e", "l8d. l16f l8ed l4c  o4l8c"}},
        {2, {}},
        {3,
         {" mb t180 o3 l4b-  l8p l16b-b- l4b-l8pl16b-b-l8b-ge-gb-gb-o4e-",
          "o3 b-ge-gb-gb- o4e- o3b- l16b-b- l8b- l16b-b- l8b-l16b-b-l8b-b- l2b-"}},
        {4, fourth},
        {0, fourth},
        {5, fourth},
    };
    for (const PostTuneCase& c : cases) {
        SCOPED_TRACE(c.number);
        VirtualGame vg;
        Game& game = *vg.game;
        loadConditionAndTuneWords(game.words);
        game.random = seedRandom(99);
        Random replay = game.random;
        playPostTune(game, c.number);

        std::vector<std::string> played;
        for (const Json& play : eventsOf(vg.trace(), "play")) played.push_back(play["music"].str());
        // Only the chosen branch runs: for a fixed tune replay stays at its seed, so the state
        // check below then allows no draw at all.
        const std::vector<std::string> expected =
            c.strings.empty() ? std::vector<std::string>{"mb t180 l8", expectedTune(game.words, replay, 35, 15, 6)}
                              : c.strings;
        EXPECT_EQ(played, expected);
        EXPECT_EQ(game.random.state, replay.state);  // only the random tune draws
    }
}

}  // namespace
}  // namespace hoofbeat::test
