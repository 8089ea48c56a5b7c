#pragma once
// Seeded noise for whole runs of the game: keys a player might type anywhere,
// and the ways a data file can be damaged.
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace hoofbeat::test {

using Bytes = std::vector<unsigned char>;

// Draws from a fixed seed, taken straight from the engine so that every
// library gives the same sequence.
struct Dice {
    explicit Dice(unsigned seed) : engine(seed) {}
    std::mt19937 engine;
    int below(int n) { return static_cast<int>(engine() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    T pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }
    Bytes bytes(int count) {
        Bytes out;
        for (int i = 0; i < count; ++i) out.push_back(static_cast<unsigned char>(below(256)));
        return out;
    }
    std::string keys(int count) {
        const Bytes typed = bytes(count);
        return {typed.begin(), typed.end()};
    }
};

// Something a player might type where it does not belong.
std::string noise(Dice& dice);
// A card typed key by key (one or two races, one to three players), with
// noise slipped in before a key now and then.
std::string cardKeys(Dice& dice, int noisePercent);

// Each damage on top of the files a clean card left behind.
struct Damage {
    std::string what;
    std::function<void(Bytes& file, Dice& dice)> apply;
};

// Damage to a whole file: emptied, cut short, grown, random bytes.
std::vector<Damage> wholeFileDamage();
// Every record of the horses file gets the same bad field.
std::vector<Damage> horseFieldDamage();
// Every record of the champion file gets the same bad field.
std::vector<Damage> championFieldDamage();

}  // namespace hoofbeat::test
