#include "host/sound/speaker.h"

#include <algorithm>

namespace hoofbeat {

namespace {

// Above this share of the sample rate a square wave has no harmonic left to
// band-limit; such a note is silent, as it would be to the ear.
constexpr double highestShareOfRate = 0.45;

// The residual that turns a naive step at phase 0 into a band-limited one.
double polyBlep(double phase, double step) {
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double squareWave(double phase, double step) {
    // The falling edge's phase is taken on the same side of 0.5 as the naive
    // wave: phase + 0.5 may round up to a whole cycle just before the edge.
    const bool high = phase < 0.5;
    const double falling = high ? phase + 0.5 : phase - 0.5;
    return (high ? 1.0 : -1.0) + polyBlep(phase, step) - polyBlep(falling, step);
}

}  // namespace

Speaker::Speaker(int sampleRate) : sampleRate_(sampleRate), levelStep_(1.0 / std::max(1.0, rampSeconds * sampleRate)) {}

void Speaker::add(const SpeakerNote& note) {
    if (note.end > note.start && note.hz > 0) notes_.push_back(note);
}

void Speaker::render(float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = nextSample();
}

float Speaker::nextSample() {
    while (!notes_.empty() && notes_.front().end <= position_) notes_.pop_front();
    const bool sounding = !notes_.empty() && notes_.front().start <= position_;
    if (sounding) hz_ = notes_.front().hz;
    level_ = sounding ? std::min(1.0, level_ + levelStep_) : std::max(0.0, level_ - levelStep_);
    ++position_;

    const double step = hz_ / sampleRate_;
    if (level_ <= 0.0) {
        phase_ = 0.0;  // the next sound starts on a fresh edge
        return 0.0f;
    }
    if (step >= highestShareOfRate) return 0.0f;
    const double value = amplitude * level_ * squareWave(phase_, step);
    phase_ += step;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(value);
}

}  // namespace hoofbeat
