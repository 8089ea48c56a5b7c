#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace hoofbeat {

inline constexpr int horsesPerRace = 8;
inline constexpr int blocksInHorsesFile = 25;

// One horse of a field, as kept in the horses file.
struct HorseEntry {
    std::string namePart1;         // up to 11 characters
    std::string namePart2;         // up to 9 characters
    std::int16_t oddsNumerator = 0;
    std::int16_t oddsDenominator = 0;
    float rating = 0;              // whole number 10..333, larger is slower
    float oddsValue = 0;           // 0.15 x rating, so many to one
};

// The race being run.
struct Race {
    int number = 0;                                  // 1 to raceCount
    std::array<HorseEntry, horsesPerRace> horses{};  // horse j is horses[j - 1]
    std::string trackCondition;                      // "slow", "normal", "sloppy", "fast"
    int distance = 600;                              // 600, 675 or 750 track units
};

// The odds fraction (numerator, denominator) the card shows for an odds value.
std::pair<std::int16_t, std::int16_t> oddsFraction(float oddsValue);

}  // namespace hoofbeat
