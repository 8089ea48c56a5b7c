/*
 * Keeps a clock that follows the rendered samples and fills in real time between renders. offset_
 * ties stream time to clock time, for reading the clock and for both conversions.
 */
#include "host/sound/audio_clock.h"

#include <algorithm>
#include <cmath>

namespace hoofbeat {

AudioClock::AudioClock(int sampleRate, double wallAtStart, double timeAtStart)
    : sampleRate_(sampleRate), renderedWall_(wallAtStart), offset_(timeAtStart), last_(timeAtStart) {}

void AudioClock::rendered(std::int64_t total, double wall) {
    renderedSeconds_ = static_cast<double>(total) / sampleRate_;
    renderedWall_ = wall;
}

double AudioClock::now(double wall) {
    const double time = renderedSeconds_ + offset_ + std::max(0.0, wall - renderedWall_);
    // A small lag holds the clock at last_; one of 0.08 exceeds longestStall, so offset_ grows by
    // 0.08.
    if (time >= last_) {
        last_ = time;
    } else if (last_ - time > longestStall) {
        // The stream lagged behind real time: its samples now stand for later clock times.
        offset_ += last_ - time;
    }
    return last_;
}

void AudioClock::streamStopped(double wall) {
    // Read before the count is cleared, since now() uses it.
    const double time = now(wall);
    renderedSeconds_ = 0;
    renderedWall_ = wall;
    offset_ = time;
}

double AudioClock::timeOfSample(std::int64_t sample) const {
    return static_cast<double>(sample) / sampleRate_ + offset_;
}

std::int64_t AudioClock::sampleAt(double time) const {
    return static_cast<std::int64_t>(std::llround((time - offset_) * sampleRate_));
}

}  // namespace hoofbeat
