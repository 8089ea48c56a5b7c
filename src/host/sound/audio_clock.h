#pragma once
#include <cstdint>

namespace hoofbeat {

// The platform clock of a machine whose speaker is an audio stream: it runs
// with the samples the stream has rendered, and in real time in between. It
// never reads earlier than the end of what is rendered, so a note placed at
// the time it reads is still to come in the stream, and the music ends on
// the clock when its last samples are rendered, not when a wall clock says.
// Times are seconds; wall times come from one monotonic clock. Not
// thread-safe: the owner locks.
class AudioClock {
public:
    // If the stream stops for longer than this, the clock goes on without it
    // rather than freezing the game.
    static constexpr double longestStall = 0.05;

    // The stream's first sample sounds at timeAtStart on the clock.
    AudioClock(int sampleRate, double wallAtStart, double timeAtStart = 0);

    // The stream has rendered `total` samples in all, the last of them at wall.
    void rendered(std::int64_t total, double wall);
    double now(double wall);
    // The stream has stopped: the clock goes on in real time from where it stands.
    void streamStopped(double wall);
    // The stream sample that sounds at the given time of the clock, and back.
    std::int64_t sampleAt(double time) const;
    double timeOfSample(std::int64_t sample) const;

private:
    double sampleRate_;
    double renderedSeconds_ = 0;  // of the stream at the last render
    double renderedWall_;         // wall time of the last render
    double offset_ = 0;           // clock time minus stream time
    double last_ = 0;             // the clock never runs back
};

}  // namespace hoofbeat
