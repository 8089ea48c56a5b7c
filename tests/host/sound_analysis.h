#pragma once
// Measures what a stream of speaker samples holds: where sound is, how long,
// and at what pitch.
#include <vector>

namespace hoofbeat::test {

struct Burst {
    double start = 0;  // seconds from the first sample, where the level passes half scale
    double end = 0;
    double hz = 0;  // from the zero crossings inside the burst
    float peak = 0;
};

// Stretches where the signal stands above half of `fullLevel`, joined over the
// short dips of its own edges.
std::vector<Burst> findBursts(const std::vector<float>& samples, int sampleRate, float fullLevel);

// The magnitude of the frequency hz in the samples, relative to a full-scale sine.
double toneMagnitude(const std::vector<float>& samples, int sampleRate, double hz);

}  // namespace hoofbeat::test
