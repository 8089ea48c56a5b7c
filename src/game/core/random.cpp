#include "game/core/random.h"

#include <cmath>

namespace hoofbeat {
namespace {

constexpr std::uint64_t goldenGamma = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t mixMultiplier1 = 0xBF58476D1CE4E5B9ULL;
constexpr std::uint64_t mixMultiplier2 = 0x94D049BB133111EBULL;
constexpr double twoToMinus53 = 0x1.0p-53;
// Larger than any millisecond count of a day; keeps the conversion defined.
constexpr double maxSeedMilliseconds = 0x1.0p62;

}  // namespace

Random seedRandom(double secondsSinceMidnight) {
    const double milliseconds = std::floor(secondsSinceMidnight * 1000.0);
    // A clock that reads negative, huge or not a number must not make the
    // conversion undefined.
    if (!(milliseconds >= 0.0)) {
        return Random{};
    }
    return Random{static_cast<std::uint64_t>(std::fmin(milliseconds, maxSeedMilliseconds))};
}

double nextUniform(Random& random) {
    random.state += goldenGamma;
    std::uint64_t z = random.state;
    z = (z ^ (z >> 30)) * mixMultiplier1;
    z = (z ^ (z >> 27)) * mixMultiplier2;
    z = z ^ (z >> 31);
    return static_cast<double>(z >> 11) * twoToMinus53;
}

int drawWhole(Random& random, int k, int n) {
    const double r = nextUniform(random);
    if (n <= 0) {
        return k;
    }
    return k + static_cast<int>(std::floor(r * n));
}

}  // namespace hoofbeat
