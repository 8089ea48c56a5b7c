// A new field of eight horses: names, ratings by tier and the odds.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "game/core/game.h"

namespace hoofbeat {

namespace {

constexpr int nameWordsPerList = 100;

// The rating table entry of tier 1 is fixed; tiers 2 to 8 draw theirs
// uniformly: first entry and count.
constexpr int firstTierEntry = 10;
struct TierDraw {
    int first;
    int count;
};
constexpr std::array<TierDraw, horsesPerRace - 1> tierDraws = {
    {{10, 5}, {14, 7}, {20, 15}, {34, 34}, {68, 67}, {134, 67}, {200, 134}}};

struct OddsStep {
    double atLeast;
    std::int16_t numerator;
    std::int16_t denominator;
};
// Below the first step the odds are rounded to so many to one; below the
// last they are 3:2. The thresholds are doubles compared with the stored float.
constexpr double wholeOddsFrom = 5.75;
constexpr std::array<OddsStep, 21> oddsLadder = {{
    {5.25, 11, 2}, {4.75, 5, 1},  {4.25, 9, 2}, {3.83, 4, 1}, {3.58, 11, 3}, {3.42, 7, 2}, {3.17, 10, 3},
    {2.88, 3, 1},  {2.71, 11, 4}, {2.58, 8, 3}, {2.42, 5, 2}, {2.29, 7, 3},  {2.23, 9, 4}, {2.10, 11, 5},
    {1.92, 2, 1},  {1.82, 11, 6}, {1.78, 9, 5}, {1.71, 7, 4}, {1.63, 5, 3},  {1.59, 8, 5}, {1.54, 11, 7},
}};
constexpr std::pair<std::int16_t, std::int16_t> shortestOdds = {3, 2};

// Draws a name word for each horse from one list; a word whose text an
// earlier horse already has is drawn again, so "steed" counts once.
void drawNameParts(Random& random, const std::array<std::string, nameWordsPerList>& words,
                   std::array<HorseEntry, horsesPerRace>& field, std::string HorseEntry::*part) {
    for (int h = 0; h < horsesPerRace; ++h) {
        auto earlier = field.begin();
        std::string& name = field[static_cast<std::size_t>(h)].*part;
        do {
            name = words[static_cast<std::size_t>(drawWhole(random, 1, nameWordsPerList) - 1)];
        } while (std::any_of(earlier, earlier + h, [&](const HorseEntry& e) { return e.*part == name; }));
    }
}

// A random order of the eight tiers, each drawn until it is new.
std::array<int, horsesPerRace> shuffledTiers(Random& random) {
    std::array<int, horsesPerRace> order{};
    for (int i = 0; i < horsesPerRace; ++i) {
        auto drawn = order.begin();
        int& tier = order[static_cast<std::size_t>(i)];
        do {
            tier = drawWhole(random, 1, horsesPerRace);
        } while (std::find(drawn, drawn + i, tier) != drawn + i);
    }
    return order;
}

}  // namespace

float oddsValueOf(float rating) { return static_cast<float>(0.15 * static_cast<double>(rating)); }

std::pair<std::int16_t, std::int16_t> oddsFraction(float oddsValue) {
    const double value = oddsValue;
    if (value >= wholeOddsFrom) return {static_cast<std::int16_t>(std::floor(value + 0.5)), 1};
    for (const OddsStep& step : oddsLadder) {
        if (value >= step.atLeast) return {step.numerator, step.denominator};
    }
    return shortestOdds;
}

std::array<HorseEntry, horsesPerRace> makeNewBlock(Game& game) {
    std::array<HorseEntry, horsesPerRace> field{};
    drawNameParts(game.random, game.words.nameWords1, field, &HorseEntry::namePart1);
    drawNameParts(game.random, game.words.nameWords2, field, &HorseEntry::namePart2);

    std::array<float, horsesPerRace> tierRatings{};
    tierRatings[0] = game.ratingTable[firstTierEntry];
    for (std::size_t t = 0; t < tierDraws.size(); ++t) {
        const int entry = drawWhole(game.random, tierDraws[t].first, tierDraws[t].count);
        tierRatings[t + 1] = game.ratingTable[static_cast<std::size_t>(entry)];
    }

    const std::array<int, horsesPerRace> order = shuffledTiers(game.random);
    for (std::size_t i = 0; i < field.size(); ++i) {
        HorseEntry& horse = field[i];
        horse.rating = tierRatings[static_cast<std::size_t>(order[i] - 1)];
        horse.oddsValue = oddsValueOf(horse.rating);
        std::tie(horse.oddsNumerator, horse.oddsDenominator) = oddsFraction(horse.oddsValue);
    }
    return field;
}

}  // namespace hoofbeat
