#include "sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hoofbeat::test {

namespace {

// An edge of the square wave dips through zero for a sample or two; a gap
// between notes lasts milliseconds.
constexpr double joinGapSeconds = 0.0005;

double pitchOf(const std::vector<float>& samples, std::size_t from, std::size_t to, int sampleRate) {
    // Every crossing of zero, rising or falling: a quarter-tick tone of 110 Hz
    // holds only a cycle and a half.
    std::vector<double> crossings;
    for (std::size_t i = from + 1; i < to; ++i) {
        const bool rising = samples[i - 1] < 0 && samples[i] >= 0;
        const bool falling = samples[i - 1] > 0 && samples[i] <= 0;
        if (rising || falling) {
            const double fraction = samples[i - 1] / (samples[i - 1] - samples[i]);
            crossings.push_back(static_cast<double>(i - 1) + fraction);
        }
    }
    if (crossings.size() < 2) return 0;
    return static_cast<double>(crossings.size() - 1) * sampleRate / (2 * (crossings.back() - crossings.front()));
}

}  // namespace

std::vector<Burst> findBursts(const std::vector<float>& samples, int sampleRate, float fullLevel) {
    const float threshold = fullLevel / 2;
    const auto joinGap = static_cast<std::size_t>(joinGapSeconds * sampleRate);
    std::vector<Burst> bursts;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (std::fabs(samples[i]) < threshold) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        std::size_t last = i;
        float peak = 0;
        for (std::size_t j = i; j < samples.size() && j - last <= joinGap; ++j) {
            if (std::fabs(samples[j]) >= threshold) last = j;
            peak = std::max(peak, std::fabs(samples[j]));
        }
        bursts.push_back({static_cast<double>(first) / sampleRate, static_cast<double>(last + 1) / sampleRate,
                          pitchOf(samples, first, last + 1, sampleRate), peak});
        i = last + 1;
    }
    return bursts;
}

double toneMagnitude(const std::vector<float>& samples, int sampleRate, double hz) {
    double re = 0, im = 0;
    const double step = 2 * std::numbers::pi * hz / sampleRate;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A Hann window keeps the leakage of the strong fundamental off the weak bins.
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / samples.size());
        re += samples[i] * window * std::cos(step * static_cast<double>(i));
        im -= samples[i] * window * std::sin(step * static_cast<double>(i));
    }
    return 2 * std::hypot(re, im) / (0.5 * static_cast<double>(samples.size()));
}

}  // namespace hoofbeat::test
