#pragma once

#include <cstdint>

namespace hoofbeat {

// The game's one generator (SplitMix64); a run is reproducible from its seed.
struct Random {
    std::uint64_t state = 0;
};

// The state starts at the whole milliseconds since midnight.
Random seedRandom(double secondsSinceMidnight);

// The next r in [0, 1), with 53 random bits.
double nextUniform(Random& random);

// A whole number from k to k+n-1: k + floor(r * n). Always takes one draw.
int drawWhole(Random& random, int k, int n);

}  // namespace hoofbeat
