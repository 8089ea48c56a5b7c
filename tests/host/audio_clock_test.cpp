#include "host/sound/audio_clock.h"

#include <gtest/gtest.h>

#include <random>

namespace hoofbeat {
namespace {

constexpr int rate = 48000;
constexpr int buffer = 512;
constexpr double bufferSeconds = static_cast<double>(buffer) / rate;
constexpr double start = 1000.0;  // wall seconds when the stream opened
constexpr double exact = 1e-9;    // of a wall clock counted in seconds

TEST(AudioClock, RunsInRealTimeUntilTheStreamRendersThenFollowsIt) {
    AudioClock clock(rate, start);
    EXPECT_NEAR(clock.now(start), 0.0, exact);
    EXPECT_NEAR(clock.now(start + 0.004), 0.004, exact);
    // The first buffer, rendered 5 ms after opening: the clock stands at its end.
    clock.rendered(buffer, start + 0.005);
    EXPECT_NEAR(clock.now(start + 0.005), bufferSeconds, exact);
    EXPECT_NEAR(clock.now(start + 0.008), bufferSeconds + 0.003, exact);
    EXPECT_EQ(clock.sampleAt(bufferSeconds), buffer);
}

TEST(AudioClock, NeverRunsBackWhenABufferComesLate) {
    AudioClock clock(rate, start);
    clock.rendered(buffer, start);
    const double before = clock.now(start + bufferSeconds + 0.004);  // the next buffer is 4 ms late
    clock.rendered(2 * buffer, start + bufferSeconds + 0.004);
    EXPECT_NEAR(clock.now(start + bufferSeconds + 0.004), before, exact);
    // It waits for the stream to catch up, then follows it again.
    EXPECT_NEAR(clock.now(start + bufferSeconds + 0.010), 2 * bufferSeconds + 0.006, exact);
}

TEST(AudioClock, GoesOnWithoutAStreamThatStalls) {
    AudioClock clock(rate, start);
    clock.rendered(buffer, start);
    // The device stops for two seconds; the game's pauses must still end.
    EXPECT_NEAR(clock.now(start + 2.0), bufferSeconds + 2.0, exact);
    clock.rendered(2 * buffer, start + 2.0);
    EXPECT_NEAR(clock.now(start + 2.0), bufferSeconds + 2.0, exact);
    EXPECT_NEAR(clock.now(start + 2.5), bufferSeconds + 2.5, exact);
    // A note placed now goes after what the stream has rendered, not into it.
    EXPECT_GE(clock.sampleAt(clock.now(start + 2.5)), 2 * buffer);
}

TEST(AudioClock, StaysAheadOfTheRenderedStreamAndWithRealTimeUnderJitter) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-0.004, 0.004);
    AudioClock clock(rate, start);
    std::int64_t rendered = 0;
    double previous = 0;
    for (int callback = 1; callback <= 2000; ++callback) {
        const double wall = start + callback * bufferSeconds + jitter(random);
        rendered += buffer;
        clock.rendered(rendered, wall);
        for (double probe : {0.0, 0.3, 0.7}) {
            const double time = clock.now(wall + probe * bufferSeconds);
            ASSERT_GE(time, previous);
            ASSERT_GE(clock.sampleAt(time), rendered);
            ASSERT_NEAR(time, wall + probe * bufferSeconds - start, 0.02);
            previous = time;
        }
    }
}

TEST(AudioClock, RunsOnWithoutAStepWhileTheDeviceIsClosedAndANewStreamStartsWhereItStands) {
    AudioClock clock(rate, start);
    clock.rendered(buffer, start);
    const double atStop = clock.now(start + 0.004);
    clock.streamStopped(start + 0.004);
    EXPECT_NEAR(clock.now(start + 0.004), atStop, exact);
    EXPECT_NEAR(clock.now(start + 3.004), atStop + 3.0, exact);  // in real time meanwhile
    // The device opens again: sample 0 of its stream sounds at the clock's time then.
    const double reopened = clock.now(start + 5.0);
    AudioClock next(rate, start + 5.0, reopened);
    EXPECT_NEAR(next.now(start + 5.0), reopened, exact);
    EXPECT_NEAR(next.now(start + 5.002), reopened + 0.002, exact);
    EXPECT_EQ(next.sampleAt(reopened), 0);
    EXPECT_NEAR(next.timeOfSample(rate / 2), reopened + 0.5, exact);
}

}  // namespace
}  // namespace hoofbeat
