/*
 * Makes random input for whole runs of the game: the keys of a complete card with stray typing
 * mixed in, and edits that spoil the bytes of a data file. The damage lists hold named functions
 * that do nothing until they are applied to a file. Every random choice comes from the Dice passed
 * in, so adding or removing a draw changes everything drawn after it.
 */
#include "random_play.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <sstream>

namespace hoofbeat::test {

namespace {

// Entries at the edges of number parsing: 3.4e38 lies just under the largest float, 9e99 and 1d39
// go beyond it, 1e-45 is near the smallest, and 65535 does not fit a signed 16-bit integer.
const std::vector<std::string> oddLines = {"1e38",  "3.4e38", "9e99",  "-3",  ".5",   "0",   "9",  "1.5",
                                           "2,5",   "\"7\"",  "5x",    "1E+", "1d39", "7 x", "+2", "",
                                           "1e-45", "0002",   "65535", "x",   "W",    "ww",  " s", "\"p"};

// Copies the value's bytes in the machine's own order, without a bounds check, so offset +
// sizeof(T) must lie within the file. T sets how many bytes are written, which is why callers
// spell out std::int16_t.
template <typename T>
void put(Bytes& bytes, std::size_t offset, T value) {
    const auto bits = std::bit_cast<std::array<unsigned char, sizeof(T)>>(value);
    std::copy(bits.begin(), bits.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// A stream keeps the names short: 1e300 becomes 1e+300, where std::to_string would write out over
// 300 digits.
template <typename T>
std::string label(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

constexpr float nanF = std::numeric_limits<float>::quiet_NaN();
constexpr float infF = std::numeric_limits<float>::infinity();
constexpr double nanD = std::numeric_limits<double>::quiet_NaN();
constexpr double infD = std::numeric_limits<double>::infinity();

}  // namespace

std::string noise(Dice& dice) {
    switch (dice.below(6)) {
        case 0:
            return dice.keys(1 + dice.below(5));
        case 1:
            return std::string(static_cast<std::size_t>(1 + dice.below(40)), '\b');
        case 2:
            return dice.pick(std::vector<std::string>{"Y", "N", "C", "H", "P", "V", "W", "S"});
        case 3:
            return std::string(static_cast<std::size_t>(80 + dice.below(300)), static_cast<char>('a' + dice.below(26)));
        case 4:
            return "\n";
        default:
            return dice.pick(oddLines) + "\n";
    }
}

std::string cardKeys(Dice& dice, int noisePercent) {
    std::string keys;
    // Noise goes in ahead of the text, which itself is never altered. At 0 percent nothing is
    // added, though the chance is still drawn.
    const auto type = [&](const std::string& text) {
        if (dice.chance(noisePercent)) keys += noise(dice);
        keys += text;
    };
    const int races = 1 + dice.below(2);
    const int players = 1 + dice.below(3);
    type(dice.chance(50) ? "y" : "n");
    type(dice.chance(50) ? "c" : "h");
    type("  ");
    type(std::to_string(races) + "\n");
    type(std::to_string(players) + "\n");
    for (int p = 0; p < players; ++p) {
        type(dice.pick(std::vector<std::string>{"ann", "", "  smith, john", "\"a, b\" c", std::string(200, 'z')}) +
             "\n");
    }
    const bool printedCard = dice.chance(40);
    type(printedCard ? "p" : "v");
    if (printedCard) type(dice.chance(50) ? " n" : " y n");  // one or two copies
    type(" ");
    const bool betRecord = dice.chance(40);
    for (int race = 1; race <= races; ++race) {
        if (race == 1) type(betRecord ? "y" : "n");
        for (int p = 0; p < players; ++p) {
            // Zero to ten bets of three lines each: amount, horse, kind. An empty line ends the
            // betting early, and after the tenth bet none is typed.
            const int bets = dice.below(11);
            for (int b = 0; b < bets; ++b) {
                type(dice.pick(std::vector<std::string>{"2", "5", "2.50", "100"}) + "\n");
                type(std::to_string(1 + dice.below(8)) + "\n");
                type(dice.pick(std::vector<std::string>{"w", "p", "s"}) + "\n");
            }
            if (bets < 10) type("\n");
        }
        if (betRecord) type(" ");
        // One key begins the race, then each player's earnings block takes one.
        type(" " + std::string(static_cast<std::size_t>(players), ' '));
    }
    // Viewing the champions costs one key more than going straight to the books.
    type(dice.chance(50) ? "y  " : "n ");
    return keys;
}

// Truncation draws a length from 0 to size - 1, so the result is always shorter, and the file must
// not be empty to begin with. The random bytes keep the size, which leaves only the contents
// wrong.
std::vector<Damage> wholeFileDamage() {
    return {
        {"empty", [](Bytes& f, Dice&) { f.clear(); }},
        {"truncated",
         [](Bytes& f, Dice& d) { f.resize(static_cast<std::size_t>(d.below(static_cast<int>(f.size())))); }},
        {"oversized",
         [](Bytes& f, Dice& d) {
             const Bytes more = d.bytes(3000);
             f.insert(f.end(), more.begin(), more.end());
         }},
        {"random bytes", [](Bytes& f, Dice& d) { f = d.bytes(static_cast<int>(f.size())); }},
    };
}

// Writes to 200 records of 32 bytes, so the file needs at least 6400. The value v is captured by
// copy because the function runs after the loop variable is gone.
std::vector<Damage> horseFieldDamage() {
    std::vector<Damage> out;
    for (float v : {nanF, infF, 3e38f, -10.0f, 10.5f}) {
        out.push_back({"rating " + label(v), [v](Bytes& f, Dice&) {
                           for (std::size_t r = 0; r < 200; ++r) put(f, r * 32 + 24, v);
                       }});
        out.push_back({"odds value " + label(v), [v](Bytes& f, Dice&) {
                           for (std::size_t r = 0; r < 200; ++r) put(f, r * 32 + 28, v);
                       }});
    }
    out.push_back({"odds fraction and name bytes", [](Bytes& f, Dice& d) {
                       for (std::size_t r = 0; r < 200; ++r) {
                           put(f, r * 32 + 20, std::int16_t{-32768});
                           put(f, r * 32 + 22, std::int16_t{0});
                           const Bytes name = d.bytes(20);
                           std::copy(name.begin(), name.end(), f.begin() + static_cast<std::ptrdiff_t>(r * 32));
                       }
                   }});
    return out;
}

// Thirteen records of 40 bytes, 520 in all, with doubles at 12 and 20 and 16-bit integers at 28
// and 30.
std::vector<Damage> championFieldDamage() {
    std::vector<Damage> out;
    for (double v : {nanD, infD, 1e300, -5.0}) {
        for (std::size_t offset : {12u, 20u}) {
            out.push_back({"offset " + std::to_string(offset) + " " + label(v), [v, offset](Bytes& f, Dice&) {
                               for (std::size_t r = 0; r < 13; ++r) put(f, r * 40 + offset, v);
                           }});
        }
    }
    out.push_back({"odds and text bytes", [](Bytes& f, Dice& d) {
                       for (std::size_t r = 0; r < 13; ++r) {
                           const Bytes name = d.bytes(12);
                           std::copy(name.begin(), name.end(), f.begin() + static_cast<std::ptrdiff_t>(r * 40));
                           put(f, r * 40 + 28, std::int16_t{-32768});
                           put(f, r * 40 + 30, std::int16_t{12345});
                       }
                   }});
    return out;
}

}  // namespace hoofbeat::test
