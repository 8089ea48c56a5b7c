/*
 * Checks how win, place and show prices follow from the odds of the first three horses and the
 * drawn percentages. Most tests call computePrices with scripted draws, which fixes each factor
 * and records the range asked for; the last goes through computePayoffs and the game's own
 * generator. Many comparisons are exact, so expected values repeat the same order of multiplying
 * and rounding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "game/core/game.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

// Hands out the given whole numbers in turn and records what range each
// draw asked for.
struct ScriptedDraws {
    explicit ScriptedDraws(std::vector<int> v) : values(std::move(v)) {}
    std::vector<int> values;
    std::vector<std::pair<int, int>> asked;
    std::size_t next = 0;

    // The returned function points back to this object, which must stay in place while it is used.
    // If the script runs out, the test fails but the low end is returned, so the calculation can
    // go on.
    WholeDraw draw() {
        return [this](int low, int count) {
            asked.emplace_back(low, count);
            EXPECT_LT(next, values.size()) << "more draws than scripted";
            return next < values.size() ? values[next++] : low;
        };
    }
};

// The second number is a count, not an upper limit: 60 with 31 values means 60 to 90, and 40 with
// 31 means 40 to 70.
constexpr std::pair<int, int> placeDraw{60, 31};
constexpr std::pair<int, int> showDraw{40, 31};

// The exact product rounded once to single precision.
float exactPrice(long double factorPercent, long double a, long double b = 1) {
    // Works in long double and rounds only at the return. To include the earlier rounding of a
    // stored win price, pass that float as a factor.
    return static_cast<float>(factorPercent / 100 * a * b);
}

TEST(Prices, ShortOddsFallToTheFloorsWithoutARedraw) {
    // The order is place and show for the winner, place and show for the second, show for the
    // third. With a win price of 2.70, factors of 90 and 70 give 2.43 and 1.89, both under their
    // floors.
    ScriptedDraws s({90, 70, 90, 70, 70});
    RacePayoffs prices = computePrices({1.5f, 1.5f, 1.5f}, s.draw());
    EXPECT_EQ(prices.win1, 2.7f);
    EXPECT_EQ(prices.place1, 2.55f);
    EXPECT_EQ(prices.show1, 2.4f);
    EXPECT_EQ(prices.place2, 2.55f);
    EXPECT_EQ(prices.show2, 2.4f);
    EXPECT_EQ(prices.show3, 2.4f);
    EXPECT_EQ(s.asked, (std::vector<std::pair<int, int>>{placeDraw, showDraw, placeDraw, showDraw, showDraw}));
}

TEST(Prices, OnlyTheShowPriceIsDrawnAgainUntilItIsBelowThePlace) {
    struct Case {
        const char* what;
        std::vector<int> draws;
        int show1Factor;
        int show2Factor;
    };
    const Case cases[] = {
        {"no redraw", {75, 60, 80, 50, 45}, 60, 50},
        {"equal prices redraw", {65, 65, 64, 70, 70, 69, 45}, 64, 69},
        {"higher show redraws twice", {60, 70, 61, 59, 60, 70, 40, 40}, 59, 40},
    };
    // In the last case the winner's place factor is 60, so 70 and 61 are thrown away and 59
    // stands. The second horse also draws 60, drops 70 and takes 40, and the final 40 is the
    // third's.
    for (const Case& c : cases) {
        ScriptedDraws s{c.draws};
        RacePayoffs prices = computePrices({6.0f, 6.0f, 6.0f}, s.draw());
        const float win1 = 10.8f;
        EXPECT_EQ(prices.win1, win1) << c.what;
        EXPECT_EQ(prices.place1, exactPrice(c.draws[0], win1)) << c.what;
        EXPECT_EQ(prices.show1, exactPrice(c.show1Factor, win1)) << c.what;
        EXPECT_LT(prices.show1, prices.place1) << c.what;
        EXPECT_LT(prices.show2, prices.place2) << c.what;
        EXPECT_EQ(prices.show2, exactPrice(c.show2Factor, 1.8L, 6)) << c.what;
        EXPECT_EQ(s.next, c.draws.size()) << c.what;
        // Draws: place, show (again while not below), place, show (again), show.
        EXPECT_EQ(s.asked.front(), placeDraw) << c.what;
        EXPECT_EQ(s.asked.back(), showDraw) << c.what;
        EXPECT_EQ(std::count(s.asked.begin(), s.asked.end(), placeDraw), 2) << c.what;
    }
}

TEST(Prices, ArithmeticIsDoneInDoubleAndEachPriceStoredAsASingle) {
    // Odds 4.5 with the factor 0.71: single arithmetic would give other
    // floats, and the first horse's place price goes through the stored win
    // price while the second's takes 1.8 x factor first.
    ScriptedDraws s({71, 40, 71, 40, 71});
    RacePayoffs prices = computePrices({4.5f, 4.5f, 4.5f}, s.draw());
    const float win1 = exactPrice(180, 4.5L);
    EXPECT_EQ(prices.win1, win1);
    EXPECT_EQ(prices.place1, exactPrice(71, win1));
    EXPECT_EQ(prices.place2, exactPrice(71, 1.8L, 4.5L));
    EXPECT_NE(prices.place1, prices.place2);
    EXPECT_NE(prices.place1, 0.71f * win1);
    EXPECT_EQ(prices.show3, exactPrice(71, 1.8L, 4.5L));

    // For the second and third horses the factor is multiplied by 1.8 first:
    // with odds 8.55 the other grouping rounds to a different single.
    const float odds = 8.55f;
    // The winner takes 60 and 40, the second horse 90 and 45, and the third the last 45, which is
    // why the two show prices must be equal.
    ScriptedDraws t({60, 40, 90, 45, 45});
    prices = computePrices({1.5f, odds, odds}, t.draw());
    EXPECT_EQ(prices.place2, static_cast<float>(0.90 * 1.8 * odds));
    EXPECT_NE(prices.place2, static_cast<float>(0.90 * (1.8 * odds)));
    EXPECT_EQ(prices.show2, static_cast<float>(0.45 * 1.8 * odds));
    EXPECT_NE(prices.show2, static_cast<float>(0.45 * (1.8 * odds)));
    EXPECT_EQ(prices.show3, prices.show2);
}

TEST(Prices, SecondAndThirdMayPayMoreThanTheWinner) {
    ScriptedDraws s({60, 40, 90, 70, 70});
    // The second horse's place price is 0.90 x 1.8 x 20 = 32.40, far above the winner's, whose win
    // price is only 1.8 x 2 = 3.60.
    RacePayoffs prices = computePrices({2.0f, 20.0f, 30.0f}, s.draw());
    EXPECT_GT(prices.place2, prices.place1);
    EXPECT_GT(prices.show3, prices.show2);
    EXPECT_EQ(prices.show3, exactPrice(70, 1.8L, 30));
}

// With infinite odds the place and show prices are both infinite, and neither is below the other.
// Redrawing until show is below place would never stop, so exactly five draws must be used.
TEST(Prices, InfiniteOddsEndWithoutEndlessRedraws) {
    const float huge = std::numeric_limits<float>::infinity();
    ScriptedDraws s({60, 40, 60, 40, 40});
    RacePayoffs prices = computePrices({huge, huge, 2.0f}, s.draw());
    EXPECT_TRUE(std::isinf(prices.show1));
    EXPECT_TRUE(std::isinf(prices.show2));
    EXPECT_EQ(s.next, 5u);
}

TEST(Prices, TheGameDrawsEveryFactorFromItsRangeForThePlacedHorses) {
    test::VirtualGame vg;
    Game& game = *vg.game;
    // Odds of ten times the horse's number give 30, 70 and 50 for the three placed horses, so a
    // price taken from the wrong horse would show.
    for (int j = 1; j <= horsesPerRace; ++j) game.race.horses[static_cast<std::size_t>(j - 1)].oddsValue = 10.0f * j;
    game.finishOrder = {3, 7, 5};
    std::set<int> placeFactors;
    std::set<int> showFactors;
    for (std::uint64_t seed = 0; seed < 3000; ++seed) {
        game.random = Random{seed * 7919};
        computePayoffs(game);
        const RacePayoffs& prices = game.payoffs;
        EXPECT_EQ(prices.win1, exactPrice(180, 30));
        // Dividing by 1.8 x odds turns the price back into its percentage, and rounding removes
        // the error of single precision. The third horse serves for show because its factor is not
        // redrawn.
        placeFactors.insert(static_cast<int>(std::lround(prices.place2 / (1.8 * 70) * 100)));
        showFactors.insert(static_cast<int>(std::lround(prices.show3 / (1.8 * 50) * 100)));
    }
    EXPECT_EQ(placeFactors.size(), 31u);
    EXPECT_EQ(*placeFactors.begin(), 60);
    EXPECT_EQ(*placeFactors.rbegin(), 90);
    EXPECT_EQ(showFactors.size(), 31u);
    EXPECT_EQ(*showFactors.begin(), 40);
    EXPECT_EQ(*showFactors.rbegin(), 70);
}

}  // namespace
}  // namespace hoofbeat::test
