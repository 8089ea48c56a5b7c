#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace hoofbeat {

struct Game;

inline constexpr int horsesPerRace = 8;
inline constexpr int blocksInHorsesFile = 25;

// One horse of a field, as kept in the horses file.
struct HorseEntry {
    std::string namePart1;  // up to 11 characters
    std::string namePart2;  // up to 9 characters
    std::int16_t oddsNumerator = 0;
    std::int16_t oddsDenominator = 0;
    float rating = 0;     // whole number 10..333, larger is slower
    float oddsValue = 0;  // 0.15 x rating, so many to one
};

// The race being run.
struct Race {
    int number = 0;                                  // 1 to raceCount
    std::array<HorseEntry, horsesPerRace> horses{};  // horse j is horses[j - 1]
    std::string trackCondition;                      // "slow", "normal", "sloppy", "fast"
    int distance = 600;                              // 600, 675 or 750 track units
};

// The odds value of a rating: 0.15 x rating, worked out in double precision.
float oddsValueOf(float rating);
// The odds fraction (numerator, denominator) the card shows for an odds value.
std::pair<std::int16_t, std::int16_t> oddsFraction(float oddsValue);

// One record of the horses file: 32 bytes, little-endian, no header.
inline constexpr std::size_t namePart1Width = 11;
inline constexpr std::size_t namePart2Width = 9;
inline constexpr std::size_t horseRecordSize = 32;
inline constexpr std::string_view horsesFileName = "horses.dat";
inline constexpr std::size_t horsesFileRecords = horsesPerRace * blocksInHorsesFile;
using HorseRecord = std::array<unsigned char, horseRecordSize>;

HorseRecord encodeHorse(const HorseEntry& horse);
// The name parts come back with their fill blanks.
HorseEntry decodeHorse(const HorseRecord& record);
// A horse a race can run: a whole rating 10..333, its odds value and the
// fraction of that value, exactly as a new field has them.
bool raceableHorse(const HorseEntry& horse);

// How a card line shows a name: the visible first part right-aligned in 11
// columns, so that the two parts always meet at the same column, and the
// second part as stored, blank-filled to 9 columns, with two blanks after it.
std::string firstNameField(std::string_view namePart1);
std::string secondNameField(std::string_view namePart2);

// Prints races 1 to raceCount on the printer, reading each race's block.
// False when the printer failed; printing stops at the failed line.
bool printWholeCard(Game& game);

}  // namespace hoofbeat
