#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace hoofbeat {

// One entry of a record list, and one record of players.dat.
struct ChampionRecord {
    std::string name;           // up to 12 characters
    float amount = 0;           // 0 means an empty entry
    float amountBet = 0;
    std::int16_t oddsNumerator = 0;
    std::int16_t oddsDenominator = 0;
    std::string datePlayed;     // mm-dd-yy
};

inline constexpr int championCategories = 3;  // single payoff, most won, most lost
inline constexpr int championRanks = 3;

using ChampionList = std::array<ChampionRecord, championRanks>;

struct ChampionBook {
    std::array<ChampionList, championCategories> lists{};
    std::array<ChampionRecord, championCategories> pushedOff{};
    float tookIn = 0;
    float paidOut = 0;
};

}  // namespace hoofbeat
