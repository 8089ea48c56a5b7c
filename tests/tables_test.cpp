/*
 * Pins the game's fixed tables and its random numbers to known values. The word list is read by
 * position from 1; its first 41 words fill the condition and tune tables and the other 200 the two
 * name lists, each part by its own loader. The random tests follow one chain: a time in seconds
 * becomes the state, nextUniform advances it and returns a fraction, and drawWhole turns such a
 * fraction into a whole number. Every test builds its own tables or generator, so their order does
 * not matter.
 */
#include "game/core/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "game/core/random.h"

namespace hoofbeat {
namespace {

TEST(WordList, HoldsTheFixedWordsInOrder) {
    struct Case {
        int position;
        const char* word;
    };
    // Positions 1, 5, 6, 16, 17, 29, 30, 41, 42, 141, 142 and 241 are the first or last words of
    // the tables loaded from the list, so a word added or dropped shows up at a boundary.
    const Case cases[] = {
        {1, "slow"},          {5, "normal"},    {6, "a"},        {16, "o4"},     {17, "o2"},
        {29, "l8"},           {30, "o2"},       {41, "l16"},     {42, "dull"},   {93, "young "},
        {122, "here's your"}, {141, "sell my"}, {142, "Oscar "}, {167, "girl "}, {241, "galaxy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wordListEntry(c.position), c.word) << "position " << c.position;
    }
}

TEST(WordList, OutsideItsPositionsIsEmpty) {
    EXPECT_EQ(wordListSize, 241);
    // The last position must still hold a word, so that the empty result one further on marks the
    // true end.
    EXPECT_FALSE(wordListEntry(wordListSize).empty());
    EXPECT_TRUE(wordListEntry(0).empty());
    EXPECT_TRUE(wordListEntry(wordListSize + 1).empty());
    EXPECT_TRUE(wordListEntry(-5).empty());
}

TEST(WordList, ExactlyThreeWordsEndInABlank) {
    std::set<std::string> withBlank;
    for (int position = 1; position <= wordListSize; ++position) {
        const auto word = wordListEntry(position);
        // Must stop the test on an empty word, because back() on one is undefined.
        ASSERT_FALSE(word.empty()) << "position " << position;
        if (word.back() == ' ') {
            withBlank.insert(std::string(word));
        }
    }
    EXPECT_EQ(withBlank, (std::set<std::string>{"young ", "Oscar ", "girl "}));
}

TEST(WordTables, ConditionAndTuneTablesTakeTheFirst41Words) {
    WordTables tables;
    loadConditionAndTuneWords(tables);
    using Five = std::array<std::string, 5>;
    using Eleven = std::array<std::string, 11>;
    using Thirteen = std::array<std::string, 13>;
    using Twelve = std::array<std::string, 12>;
    EXPECT_EQ(tables.trackConditionWords, (Five{"slow", "normal", "sloppy", "fast", "normal"}));
    EXPECT_EQ(tables.tuneTokensA, (Eleven{"a", "b", "c", "d", "e", "f", "g", "o2", "o3", "o3", "o4"}));
    EXPECT_EQ(tables.tuneTokensB, (Thirteen{"o2", "o3", "o4", "o3", "c", "e", "g", "c", "l2", "l4", "l4", "l8", "l8"}));
    EXPECT_EQ(tables.tuneTokensC, (Twelve{"o2", "o3", "o4", "c", "c", "c", "l2", "l2", "c", "l4", "l8", "l16"}));
    // The name lists are loaded at a later step of start-up.
    EXPECT_TRUE(tables.nameWords1[0].empty());
    EXPECT_TRUE(tables.nameWords2[99].empty());
}

TEST(WordTables, NameListsTakeTheLast200Words) {
    WordTables tables;
    loadNameWords(tables);
    // Entry i of the first list is position 42 + i, so entry 51 is position 93; the second list
    // starts at position 142.
    EXPECT_EQ(tables.nameWords1[0], "dull");
    EXPECT_EQ(tables.nameWords1[51], "young ");
    EXPECT_EQ(tables.nameWords1[99], "sell my");
    EXPECT_EQ(tables.nameWords2[0], "Oscar ");
    EXPECT_EQ(tables.nameWords2[25], "girl ");
    EXPECT_EQ(tables.nameWords2[50], "steed");
    EXPECT_EQ(tables.nameWords2[68], "steed");
    EXPECT_EQ(tables.nameWords2[99], "galaxy");
    // Loading the names leaves the other tables untouched.
    EXPECT_TRUE(tables.trackConditionWords[0].empty());

    const std::set<std::string> first(tables.nameWords1.begin(), tables.nameWords1.end());
    const std::set<std::string> second(tables.nameWords2.begin(), tables.nameWords2.end());
    // A set drops repeats, so its size is the number of different words among the 100.
    EXPECT_EQ(first.size(), 100u);
    EXPECT_EQ(second.size(), 99u);  // "steed" twice

    // Every word must fit its name field of the horses file.
    const auto longer = [](const std::string& a, const std::string& b) { return a.size() < b.size(); };
    // The comparison is by length, so this finds the longest word. "here's your" reaches the 11.
    EXPECT_EQ(std::max_element(first.begin(), first.end(), longer)->size(), 11u);
    EXPECT_EQ(std::max_element(second.begin(), second.end(), longer)->size(), 9u);
}

TEST(RatingTable, EntryHoldsItsOwnIndex) {
    RatingTable table;
    // An entry the fill misses keeps -1 and fails below, instead of passing by chance.
    table.fill(-1.0f);
    fillRatingTable(table);
    for (int i = 1; i <= 333; ++i) {
        EXPECT_EQ(table[static_cast<std::size_t>(i)], static_cast<float>(i)) << "entry " << i;
    }
}

TEST(Random, SeedIsWholeMillisecondsSinceMidnight) {
    EXPECT_EQ(seedRandom(0.0).state, 0u);
    EXPECT_EQ(seedRandom(12.3456).state, 12345u);
    // The product is 86399999.5; rounding up would give 86400000, a time past the end of the day.
    EXPECT_EQ(seedRandom(86399.9995).state, 86399999u);
    EXPECT_EQ(seedRandom(-1.0).state, 0u);
    // Converting NaN to an integer is undefined in C++, so it needs a result of its own.
    EXPECT_EQ(seedRandom(std::nan("")).state, 0u);
}

TEST(Random, MatchesSplitMix64ReferenceOutputs) {
    // Published SplitMix64 outputs for a state of 0.
    constexpr std::uint64_t first = 0xE220A8397B1DCDAFULL;
    constexpr std::uint64_t second = 0x6E789E6AA1B965F4ULL;
    Random random = seedRandom(0.0);
    // The top 53 bits scaled by 2^-53 fit a double exactly, so plain equality is right here.
    EXPECT_EQ(nextUniform(random), std::ldexp(static_cast<double>(first >> 11), -53));
    // A draw adds this constant to the state, which from 0 leaves the constant itself.
    EXPECT_EQ(random.state, 0x9E3779B97F4A7C15ULL);
    EXPECT_EQ(nextUniform(random), std::ldexp(static_cast<double>(second >> 11), -53));
}

TEST(Random, DrawWholeUsesTheIntegerPartOfRTimesN) {
    // The first two draws from state 0 are r = 0.8833... and 0.4315...
    Random random = seedRandom(0.0);
    // 1 + the whole part of 8.833 is 9; the next draw gives 1 + 4 = 5.
    EXPECT_EQ(drawWhole(random, 1, 10), 9);
    EXPECT_EQ(drawWhole(random, 1, 10), 5);
}

TEST(Random, DrawWholeStaysInItsRange) {
    Random random = seedRandom(45678.9);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        // The arguments are a start and a count, not two ends: 3 and 8 give 3 to 10.
        const int drawn = drawWhole(random, 3, 8);
        ASSERT_GE(drawn, 3);
        ASSERT_LE(drawn, 10);
        seen.insert(drawn);
    }
    // All 8 values must turn up, both ends included; the fixed seed makes the outcome the same on
    // every run.
    EXPECT_EQ(seen.size(), 8u);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(drawWhole(random, -4, 1), -4);
    }
}

TEST(Random, EmptyRangeGivesItsStartButStillTakesADraw) {
    Random random = seedRandom(1.0);
    const std::uint64_t before = random.state;
    EXPECT_EQ(drawWhole(random, 7, 0), 7);
    // The state must move even when the result is already settled, so the draws that follow do not
    // depend on whether a range was empty.
    EXPECT_NE(random.state, before);
}

}  // namespace
}  // namespace hoofbeat
