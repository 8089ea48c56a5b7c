/*
 * Checks how odds are quoted and how a field of eight horses is drawn. The oddsFraction tests
 * probe the conversion alone, on both sides of every threshold. The NewField tests build a
 * FieldGame with loaded tables and a fixed seed, call makeNewBlock many times and check what must
 * hold for each field. The last one copies the random state beforehand and repeats the draws by
 * itself, so it also fixes their order and number. Since the seeds are constants, each run sees
 * the same fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

using Odds = std::pair<std::int16_t, std::int16_t>;

// A game with its tables loaded, as start-up leaves them.
struct FieldGame {
    // The words and the rating table must be in place before makeNewBlock is called. A fixed seed
    // stands in for the start-up one, so a failure can be repeated.
    explicit FieldGame(double seed) {
        Game& game = *vg.game;
        loadConditionAndTuneWords(game.words);
        loadNameWords(game.words);
        fillRatingTable(game.ratingTable);
        game.random = seedRandom(seed);
    }
    VirtualGame vg;
    Game& game() { return *vg.game; }
};

TEST(OddsFraction, QuotesThePartsCases) {
    struct Case {
        float oddsValue;
        Odds odds;
    };
    // Among these, 5.7 still falls in the 11/2 step, which runs from 5.25 to just under 5.75,
    // while 5.75 itself becomes 6/1. 1.54f lies slightly below the decimal 1.54 and so misses
    // 11/7, and 1.0 shows that 3/2 is the floor for small values.
    const Case cases[] = {
        {1.5f, {3, 2}},    {1.95f, {2, 1}},  {2.1f, {2, 1}},  // the single nearest 2.1 lies below 2.10
        {2.25f, {9, 4}},   {5.25f, {11, 2}}, {5.7f, {11, 2}}, {5.85f, {6, 1}}, {7.5f, {8, 1}},
        {49.95f, {50, 1}}, {5.75f, {6, 1}},  {1.54f, {3, 2}}, {1.0f, {3, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(oddsFraction(c.oddsValue), c.odds) << c.oddsValue;
}

// Each step holds from the first single at or above its decimal threshold;
// the single just below it falls to the step beneath.
TEST(OddsFraction, EachThresholdIsADoubleComparedWithTheSingle) {
    struct Step {
        double atLeast;
        Odds odds;
    };
    // Ordered from the highest threshold down, because the loop takes the next entry as the step
    // beneath. The closing 0 is no real threshold, only the place to land below 1.54.
    const Step ladder[] = {
        {5.25, {11, 2}}, {4.75, {5, 1}},  {4.25, {9, 2}},  {3.83, {4, 1}},  {3.58, {11, 3}}, {3.42, {7, 2}},
        {3.17, {10, 3}}, {2.88, {3, 1}},  {2.71, {11, 4}}, {2.58, {8, 3}},  {2.42, {5, 2}},  {2.29, {7, 3}},
        {2.23, {9, 4}},  {2.10, {11, 5}}, {1.92, {2, 1}},  {1.82, {11, 6}}, {1.78, {9, 5}},  {1.71, {7, 4}},
        {1.63, {5, 3}},  {1.59, {8, 5}},  {1.54, {11, 7}}, {0, {3, 2}},
    };
    for (std::size_t i = 0; i + 1 < std::size(ladder); ++i) {
        float from = static_cast<float>(ladder[i].atLeast);
        // The nearest single can lie below the decimal. For 2.10 it is about 2.0999999, so one
        // step up gives about 2.1000001, the first value that earns 11/5; the single before it
        // must give 2/1. 5.25 is exact and needs no step.
        if (static_cast<double>(from) < ladder[i].atLeast) from = std::nextafter(from, 100.0f);
        EXPECT_EQ(oddsFraction(from), ladder[i].odds) << ladder[i].atLeast;
        EXPECT_EQ(oddsFraction(std::nextafter(from, 0.0f)), ladder[i + 1].odds) << ladder[i].atLeast;
    }
    // From 5.75 on: so many to one, rounded half up.
    EXPECT_EQ(oddsFraction(std::nextafter(5.75f, 0.0f)), Odds(11, 2));
    EXPECT_EQ(oddsFraction(6.5f), Odds(7, 1));
    EXPECT_EQ(oddsFraction(std::nextafter(6.5f, 0.0f)), Odds(6, 1));
}

TEST(NewField, EveryHorseCarriesTheOddsOfItsRating) {
    // Rating -> odds value as a decimal, and the odds quoted for it.
    const std::map<int, std::pair<double, Odds>> known = {
        {10, {1.5, {3, 2}}},  {13, {1.95, {2, 1}}}, {14, {2.1, {2, 1}}}, {15, {2.25, {9, 4}}},    {35, {5.25, {11, 2}}},
        {38, {5.7, {11, 2}}}, {39, {5.85, {6, 1}}}, {50, {7.5, {8, 1}}}, {333, {49.95, {50, 1}}},
    };
    // The steps of the ladder that ratings can really reach. Odds values move by 0.15 from 1.5 up,
    // so 11/7, 8/5, 7/4, 11/6 and 11/5 are skipped: 2.1, for example, is followed by 2.25, and as
    // a single it falls just short of 11/5.
    const std::set<Odds> practice = {{3, 2}, {5, 3},  {9, 5}, {2, 1},  {9, 4}, {7, 3}, {5, 2}, {8, 3}, {11, 4},
                                     {3, 1}, {10, 3}, {7, 2}, {11, 3}, {4, 1}, {9, 2}, {5, 1}, {11, 2}};
    FieldGame fg(1234.5);
    std::set<int> seen;
    for (int block = 0; block < 4000; ++block) {
        for (const HorseEntry& horse : makeNewBlock(fg.game())) {
            const int rating = static_cast<int>(horse.rating);
            // Exact equality is meant: the product is formed as a double and then narrowed once.
            // Multiplying in single precision could end on a neighbouring value and change the
            // quoted odds at a threshold.
            ASSERT_EQ(horse.oddsValue, static_cast<float>(0.15 * rating));
            const Odds odds{horse.oddsNumerator, horse.oddsDenominator};
            if (odds.second != 1 || odds.first < 6) {
                ASSERT_EQ(practice.count(odds), 1u) << rating;
            } else {
                // The highest rating, 333, gives 49.95, which rounds to 50, the longest odds there
                // are.
                ASSERT_LE(odds.first, 50);
            }
            auto it = known.find(rating);
            if (it == known.end()) continue;
            seen.insert(rating);
            EXPECT_FLOAT_EQ(horse.oddsValue, static_cast<float>(it->second.first));
            EXPECT_EQ(odds, it->second.second) << rating;
            if (rating == 14) {
                EXPECT_LT(static_cast<double>(horse.oddsValue), 2.1);
            }
        }
    }
    // Without this the checks on known ratings could pass by never running. The rarest, 333, is
    // one of the 134 ratings of the top tier, so 4000 fields give it about 30 chances to appear.
    EXPECT_EQ(seen.size(), known.size());
}

TEST(NewField, HoldsDistinctNamePartsAndOneRatingOfEachTier) {
    // Lowest and highest rating of each tier, both included. Neighbours share at most one value,
    // such as 14 in the second and third, so a tie at the border does not upset the sorted check
    // below.
    const std::pair<int, int> tierRange[8] = {{10, 10}, {10, 14},  {14, 20},   {20, 34},
                                              {34, 67}, {68, 134}, {134, 200}, {200, 333}};
    FieldGame fg(777);
    const auto& words1 = fg.game().words.nameWords1;
    const auto& words2 = fg.game().words.nameWords2;
    int tier2AtTen = 0;
    for (int block = 0; block < 2000; ++block) {
        auto field = makeNewBlock(fg.game());
        std::set<std::string> parts1, parts2;
        std::vector<float> ratings;
        for (const HorseEntry& horse : field) {
            parts1.insert(horse.namePart1);
            parts2.insert(horse.namePart2);
            ratings.push_back(horse.rating);
            ASSERT_NE(std::find(words1.begin(), words1.end(), horse.namePart1), words1.end());
            ASSERT_NE(std::find(words2.begin(), words2.end(), horse.namePart2), words2.end());
        }
        ASSERT_EQ(parts1.size(), 8u);
        ASSERT_EQ(parts2.size(), 8u);  // "steed" stands twice in the list but once in a field
        // The tiers' ranges only meet at their ends, so sorted ratings are the tiers in order.
        std::sort(ratings.begin(), ratings.end());
        for (int t = 0; t < 8; ++t) {
            ASSERT_GE(ratings[static_cast<std::size_t>(t)], tierRange[t].first) << t;
            ASSERT_LE(ratings[static_cast<std::size_t>(t)], tierRange[t].second) << t;
        }
        // The first tier is fixed at 10, so after sorting the second place holds the second tier's
        // rating, which is 10 to 14. The comparison adds 1 when it is 10.
        tier2AtTen += ratings[1] == 10;
    }
    // One in five of 2000 fields is 400. The bounds leave 100 on either side, more than five
    // standard deviations, yet would catch a draw that left out 10 or favoured it strongly.
    EXPECT_GT(tier2AtTen, 300);  // one time in five
    EXPECT_LT(tier2AtTen, 500);
}

TEST(NewField, RedrawsAWordWhoseTextAnEarlierHorseHasEvenUnderAnotherEntryNumber) {
    FieldGame fg(4321);
    // Eight different texts in each list, all but seven entries the same text.
    const std::vector<std::string> rare = {"b", "c", "d", "e", "f", "g", "h"};
    // Entries 0 to 92 are "a" and the last seven are the rare words; the second list is the same
    // in reverse, with its rare words at the front. Comparing entry numbers instead of texts would
    // let a second "a" into a field.
    for (int i = 0; i < 100; ++i) {
        const std::string word = i < 93 ? "a" : rare[static_cast<std::size_t>(i - 93)];
        fg.game().words.nameWords1[static_cast<std::size_t>(i)] = word;
        fg.game().words.nameWords2[static_cast<std::size_t>(99 - i)] = word + "2";
    }
    for (int block = 0; block < 20; ++block) {
        std::set<std::string> parts1, parts2;
        for (const HorseEntry& horse : makeNewBlock(fg.game())) {
            parts1.insert(horse.namePart1);
            parts2.insert(horse.namePart2);
        }
        // With exactly eight texts in a list and eight distinct ones needed, each field has to
        // hold them all, however many redraws that takes.
        EXPECT_EQ(parts1, (std::set<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));
        EXPECT_EQ(parts2, (std::set<std::string>{"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2"}));
    }
}

// The draws in their order: first names, then second names, each redrawn
// while an earlier horse has the text; then tiers 2 to 8; then the order of
// the tiers, each redrawn while already taken.
TEST(NewField, TakesItsDrawsInTheirOrder) {
    for (double seed : {0.0, 1.0, 86399.999}) {
        FieldGame fg(seed);
        // The copy must be taken before makeNewBlock, which moves the game's random state on.
        Random replay = fg.game().random;
        auto field = makeNewBlock(fg.game());

        auto drawNames = [&](const std::array<std::string, 100>& words) {
            std::vector<std::string> names;
            while (names.size() < 8) {
                // drawWhole takes the lowest value and how many values there are, so this gives 1
                // to 100, less one for the index. A rejected word still uses up a draw, so the
                // number of draws differs from seed to seed.
                std::string word = words[static_cast<std::size_t>(drawWhole(replay, 1, 100) - 1)];
                if (std::find(names.begin(), names.end(), word) == names.end()) names.push_back(word);
            }
            return names;
        };
        const auto names1 = drawNames(fg.game().words.nameWords1);
        const auto names2 = drawNames(fg.game().words.nameWords2);
        // The entries of a braced list are evaluated from left to right, which keeps these draws
        // in tier order; function arguments would give no such promise. The first tier is a
        // constant and takes no draw.
        const std::vector<float> tierRating = {10,
                                               static_cast<float>(drawWhole(replay, 10, 5)),
                                               static_cast<float>(drawWhole(replay, 14, 7)),
                                               static_cast<float>(drawWhole(replay, 20, 15)),
                                               static_cast<float>(drawWhole(replay, 34, 34)),
                                               static_cast<float>(drawWhole(replay, 68, 67)),
                                               static_cast<float>(drawWhole(replay, 134, 67)),
                                               static_cast<float>(drawWhole(replay, 200, 134))};
        // Horse i gets the tier order[i]: a 3 in first place gives the first horse the third
        // rating, between 14 and 20.
        std::vector<int> order;
        while (order.size() < 8) {
            int tier = drawWhole(replay, 1, 8);
            if (std::find(order.begin(), order.end(), tier) == order.end()) order.push_back(tier);
        }
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(field[i].namePart1, names1[i]);
            EXPECT_EQ(field[i].namePart2, names2[i]);
            EXPECT_EQ(field[i].rating, tierRating[static_cast<std::size_t>(order[i] - 1)]);
        }
        // Equal values above would not reveal an extra draw at the end, but the state does.
        EXPECT_EQ(fg.game().random.state, replay.state);  // no draw more, none less
    }
}

}  // namespace
}  // namespace hoofbeat::test
