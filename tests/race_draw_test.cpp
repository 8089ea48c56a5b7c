#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "game/core/game.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

using test::VirtualGame;

// One rating from each tier of a new field, as the card makes them.
constexpr std::array<float, horsesPerRace> tierRatings{10, 14, 20, 34, 60, 134, 200, 333};

// The state after exactly n draws more.
Random advanced(Random random, int n) {
    for (int i = 0; i < n; ++i) nextUniform(random);
    return random;
}

TEST(ResultDraw, GoalByDistanceAndSlowOrFastRunAsNormalThreeTimesInFive) {
    Race race;
    race.trackCondition = "normal";
    for (auto [distance, goal] : {std::pair{600, 40.0f}, {675, 70.0f}, {750, 100.0f}}) {
        race.distance = distance;
        Random random = seedRandom(5);
        EXPECT_EQ(startResultDraw(race, random).goal, goal);
        EXPECT_EQ(random.state, seedRandom(5).state) << "a normal track takes no draw";
    }

    for (const std::string condition : {"slow", "fast"}) {
        race.trackCondition = condition;
        Random random = seedRandom(99);
        constexpr int draws = 5000;
        int kept = 0;
        for (int i = 0; i < draws; ++i) {
            const Random before = random;
            const std::string ran = startResultDraw(race, random).condition;
            ASSERT_TRUE(ran == condition || ran == "normal") << ran;
            ASSERT_EQ(random.state, advanced(before, 1).state);
            kept += ran == condition;
        }
        EXPECT_NEAR(kept / double(draws), 0.4, 0.05) << condition;
    }

    race.trackCondition = "sloppy";
    Random random = seedRandom(3);
    EXPECT_EQ(startResultDraw(race, random).condition, "sloppy");
    EXPECT_EQ(random.state, seedRandom(3).state);
}

TEST(ResultDraw, HorseRatedTenFinishesOnItsFifthPickAtSevenEighths) {
    ResultDraw draw{"normal", 40, {}};
    Random random = seedRandom(1);
    for (int pick = 1; pick <= 4; ++pick) EXPECT_FALSE(takePick(draw, random, 3, 10)) << pick;
    EXPECT_EQ(draw.progress[2], 34.0f);
    EXPECT_TRUE(takePick(draw, random, 3, 10));
    EXPECT_EQ(draw.progress[2], 42.5f);
    EXPECT_EQ(random.state, seedRandom(1).state) << "no draw on a normal track";
    for (std::size_t h = 0; h < draw.progress.size(); ++h) {
        if (h != 2) {
            EXPECT_EQ(draw.progress[h], 0.0f);
        }
    }
}

// Progress is summed in single precision: in exact arithmetic rating 102
// would finish on pick 48 and ratings 204 and 51 one pick later.
TEST(ResultDraw, StridesAreSummedInSinglePrecision) {
    struct Case {
        float rating, goal;
        int finishingPick;
    };
    for (const Case& c : {Case{102, 40, 49}, Case{204, 40, 96}, Case{51, 70, 42}}) {
        SCOPED_TRACE(c.rating);
        ResultDraw draw{"normal", c.goal, {}};
        Random random = seedRandom(1);
        int pick = 1;
        while (!takePick(draw, random, 2, c.rating)) ++pick;
        EXPECT_EQ(pick, c.finishingPick);
    }
}

TEST(ResultDraw, SloppyStrideIsFortyOverRatingAndZeroToEight) {
    std::set<long> luck;
    Random random = seedRandom(7);
    for (int i = 0; i < 2000; ++i) {
        ResultDraw draw{"sloppy", 100, {}};
        const Random before = random;
        takePick(draw, random, 8, 50);
        ASSERT_EQ(random.state, advanced(before, 1).state) << "one draw for the stride and no bonus";
        const long whole = std::lround(draw.progress[7] - 0.8f);
        ASSERT_EQ(draw.progress[7], 40.0f / 50.0f + static_cast<float>(whole));
        luck.insert(whole);
    }
    EXPECT_EQ(luck, (std::set<long>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

struct BonusCase {
    const char* condition;
    float rating;
    int highestBonus;  // 0: never a bonus
};

TEST(ResultDraw, BonusThresholdsAtSixtySevenAndSixtyEight) {
    const BonusCase cases[] = {
        {"slow", 67, 0}, {"slow", 68, 10}, {"slow", 333, 10}, {"fast", 10, 5},
        {"fast", 67, 5}, {"fast", 68, 0},  {"normal", 67, 0}, {"normal", 68, 0},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " " + std::to_string(c.rating));
        std::set<long> bonuses;
        Random random = seedRandom(11);
        for (int i = 0; i < 500; ++i) {
            ResultDraw draw{c.condition, 1000, {}};
            const Random before = random;
            EXPECT_FALSE(takePick(draw, random, 1, c.rating));
            ASSERT_EQ(random.state, advanced(before, c.highestBonus == 0 ? 0 : 1).state);
            const float stride = 85.0f / c.rating;
            const long bonus = std::lround(draw.progress[0] - stride);
            ASSERT_EQ(draw.progress[0], stride + static_cast<float>(bonus));
            bonuses.insert(bonus);
            if (c.highestBonus == 0) break;
        }
        std::set<long> expected;
        for (long b = c.highestBonus == 0 ? 0 : 1; b <= c.highestBonus; ++b) expected.insert(b);
        EXPECT_EQ(bonuses, expected);
    }
}

TEST(ResultDraw, BonusThatReachesTheGoalFinishesOnTheSamePick) {
    Random random = seedRandom(2);
    // 31 + 8.5 = 39.5 misses the goal; every fast bonus (1..5) then reaches it.
    ResultDraw draw{"fast", 40, {}};
    draw.progress[4] = 31;
    const Random before = random;
    EXPECT_TRUE(takePick(draw, random, 5, 10));
    EXPECT_GE(draw.progress[4], 40.5f);
    EXPECT_EQ(random.state, advanced(before, 1).state);

    // A stride that reaches the goal by itself finishes without a bonus draw.
    ResultDraw reached{"fast", 40, {}};
    reached.progress[4] = 31.5f;
    const Random again = random;
    EXPECT_TRUE(takePick(reached, random, 5, 10));
    EXPECT_EQ(reached.progress[4], 40.0f);
    EXPECT_EQ(random.state, again.state);

    // A slow horse on a slow track finishes through its bonus too.
    ResultDraw slow{"slow", 40, {}};
    slow.progress[0] = 39;
    EXPECT_TRUE(takePick(slow, random, 1, 333));
}

// Every condition and distance, from many seeds: three different horses.
TEST(DrawFinishOrder, ThreeDifferentHorsesAndTheFavouriteWinsMostOnANormalTrack) {
    VirtualGame vg;
    Game& game = *vg.game;
    for (std::size_t h = 0; h < tierRatings.size(); ++h) game.race.horses[h].rating = tierRatings[h];
    game.random = seedRandom(2024);
    std::map<std::string, std::array<int, horsesPerRace>> wins;
    for (const char* condition : {"slow", "normal", "sloppy", "fast"}) {
        for (int distance : {600, 675, 750}) {
            game.race.trackCondition = condition;
            game.race.distance = distance;
            for (int race = 0; race < 150; ++race) {
                game.finishOrder = {};
                drawFinishOrder(game);
                const std::set<int> placed(game.finishOrder.begin(), game.finishOrder.end());
                ASSERT_EQ(placed.size(), 3u);
                ASSERT_GE(*placed.begin(), 1);
                ASSERT_LE(*placed.rbegin(), 8);
                ++wins[condition][static_cast<std::size_t>(game.finishOrder[0] - 1)];
            }
            EXPECT_EQ(game.race.trackCondition, condition) << "the shown condition stays";
        }
    }
    for (std::size_t h = 0; h < tierRatings.size(); ++h) EXPECT_EQ(game.race.horses[h].rating, tierRatings[h]);
    // Rated 10 against 333: the favourite wins far more often on a normal track.
    EXPECT_GT(wins["normal"][0], 150);
    EXPECT_EQ(wins["normal"][7], 0);
    // On a sloppy track luck counts: the longest shot wins now and then.
    EXPECT_GT(wins["sloppy"][7], 0);
}

// The field draws in the order of the rules: the pick, its redraws past
// finished horses, and the stride and bonus draws of each accepted pick.
TEST(DrawFinishOrder, OneHorseFarAheadWinsAndTheDrawEndsAfterThree) {
    VirtualGame vg;
    Game& game = *vg.game;
    for (HorseEntry& horse : game.race.horses) horse.rating = 333;
    game.race.horses[5].rating = 10;
    game.race.trackCondition = "normal";
    game.race.distance = 600;
    game.random = seedRandom(31);

    // Replay the picks: on a normal track they are the only draws. Horse 6
    // needs 5 picks; each horse rated 333 needs 157 (85 / 333 x 157 > 40).
    Random replay = game.random;
    std::array<int, horsesPerRace> picks{};
    std::array<int, 3> expected{};
    int finishers = 0;
    while (finishers < 3) {
        const int horse = drawWhole(replay, 1, 8);
        auto& count = picks[static_cast<std::size_t>(horse - 1)];
        const int needed = horse == 6 ? 5 : 157;
        if (count >= needed) continue;  // finished: drawn again
        if (++count == needed) expected[static_cast<std::size_t>(finishers++)] = horse;
    }
    drawFinishOrder(game);
    EXPECT_EQ(game.finishOrder[0], 6);
    EXPECT_EQ(game.finishOrder, expected);
    EXPECT_EQ(game.random.state, replay.state);
}

}  // namespace
}  // namespace hoofbeat
