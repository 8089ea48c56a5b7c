// The 32-byte record of one horse in the horses file.
#include <cmath>
#include <cstring>

#include "game/card/card.h"

namespace hoofbeat {

namespace {

// The fields follow each other without gaps: the name parts fill bytes 0 to 19 (11 + 9), two
// 2-byte integers follow at 20 and 22, and two 4-byte floats at 24 and 28 end the record at byte
// 32. A change to a name width moves everything behind it.
constexpr std::size_t namePart2Offset = namePart1Width;
constexpr std::size_t numeratorOffset = 20;
constexpr std::size_t denominatorOffset = 22;
constexpr std::size_t ratingOffset = 24;
constexpr std::size_t oddsValueOffset = 28;
// At 0.15 per point these limits give odds values from 1.5, shown as 3:2, to 49.95, which rounds
// to 50:1.
constexpr float lowestRating = 10;
constexpr float highestRating = 333;

// Text longer than the field is cut, and shorter text is filled with blanks.
void putText(HorseRecord& record, std::size_t offset, std::size_t width, std::string_view text) {
    for (std::size_t i = 0; i < width; ++i) record[offset + i] = i < text.size() ? text[i] : ' ';
}

// Stores the lowest byte first whatever the byte order of the machine: 300 in two bytes becomes
// 44, 1.
void putBytes(HorseRecord& record, std::size_t offset, std::uint32_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) record[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Each byte is widened before the shift, because a byte of 128 or more moved up by 24 bits would
// not fit a signed int.
std::uint32_t getBytes(const HorseRecord& record, std::size_t offset, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(record[offset + i]) << (8 * i);
    return value;
}

// Copies the bit pattern rather than converting the number, so a rating or odds value reads back
// exactly as written.
void putSingle(HorseRecord& record, std::size_t offset, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putBytes(record, offset, bits, 4);
}

float getSingle(const HorseRecord& record, std::size_t offset) {
    const std::uint32_t bits = getBytes(record, offset, 4);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The narrowing cast restores the sign: bytes 255, 255 come back as -1.
std::int16_t getInteger(const HorseRecord& record, std::size_t offset) {
    return static_cast<std::int16_t>(getBytes(record, offset, 2));
}

}  // namespace

HorseRecord encodeHorse(const HorseEntry& horse) {
    HorseRecord record{};
    putText(record, 0, namePart1Width, horse.namePart1);
    putText(record, namePart2Offset, namePart2Width, horse.namePart2);
    putBytes(record, numeratorOffset, static_cast<std::uint16_t>(horse.oddsNumerator), 2);
    putBytes(record, denominatorOffset, static_cast<std::uint16_t>(horse.oddsDenominator), 2);
    putSingle(record, ratingOffset, horse.rating);
    putSingle(record, oddsValueOffset, horse.oddsValue);
    return record;
}

// Accepts whatever bytes it is given; raceableHorse judges the resulting numbers.
HorseEntry decodeHorse(const HorseRecord& record) {
    HorseEntry horse;
    horse.namePart1.assign(record.begin(), record.begin() + namePart1Width);
    horse.namePart2.assign(record.begin() + namePart2Offset, record.begin() + namePart2Offset + namePart2Width);
    horse.oddsNumerator = getInteger(record, numeratorOffset);
    horse.oddsDenominator = getInteger(record, denominatorOffset);
    horse.rating = getSingle(record, ratingOffset);
    horse.oddsValue = getSingle(record, oddsValueOffset);
    return horse;
}

// Anything else was not written by the game: a rating out of range or not
// whole, odds that do not follow from it (they would pay as no horse of that
// rating does), or a fraction the card cannot show in one row.
bool raceableHorse(const HorseEntry& horse) {
    // Infinity equals its own floor, so the finite test is what keeps it out.
    const bool wholeRating = std::isfinite(horse.rating) && std::floor(horse.rating) == horse.rating;
    if (!wholeRating || horse.rating < lowestRating || horse.rating > highestRating) return false;
    // Exact comparison works here because the stored bits are unchanged and oddsValueOf repeats
    // the same calculation.
    if (horse.oddsValue != oddsValueOf(horse.rating)) return false;
    // A rating of 40 has the value 6, so only 6 and 1 pass; 12 and 2 would be refused.
    return std::pair(horse.oddsNumerator, horse.oddsDenominator) == oddsFraction(horse.oddsValue);
}

}  // namespace hoofbeat
