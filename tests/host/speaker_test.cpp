#include "host/sound/speaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound_analysis.h"

namespace hoofbeat {
namespace {

using test::Burst;
using test::findBursts;

constexpr int rate = 48000;

std::int64_t at(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * rate)); }

std::vector<float> renderAll(Speaker& speaker, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(at(seconds)));
    // In pieces of an audio buffer, as the device asks for them.
    for (std::size_t done = 0; done < samples.size(); done += 512) {
        speaker.render(samples.data() + done, static_cast<int>(std::min<std::size_t>(512, samples.size() - done)));
    }
    return samples;
}

float peakBetween(const std::vector<float>& samples, double from, double to) {
    float peak = 0;
    for (std::int64_t i = at(from); i < at(to); ++i)
        peak = std::max(peak, std::fabs(samples[static_cast<std::size_t>(i)]));
    return peak;
}

TEST(Speaker, EveryNoteSoundsAtItsPlaceForItsLengthAndPitch) {
    struct Note {
        double hz, start, sound;
    };
    // An articulated tune (7/8 of each note sounds), the beep, and the race's
    // tones of half and a quarter of a timer tick.
    const std::vector<Note> notes = {
        {130.81, 0.010, 0.328}, {164.81, 0.385, 0.164},        {196.00, 0.572, 0.328},         {3951.07, 0.947, 0.041},
        {800.0, 1.000, 0.250},  {140.0, 1.300, 0.5 / 18.2065}, {110.0, 1.360, 0.25 / 18.2065},
    };
    Speaker speaker(rate);
    for (const Note& n : notes) speaker.add({at(n.start), at(n.start + n.sound), n.hz});
    const std::vector<float> samples = renderAll(speaker, 1.5);

    const std::vector<Burst> bursts = findBursts(samples, rate, Speaker::amplitude);
    ASSERT_EQ(bursts.size(), notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(notes[i].hz);
        // The level ramps up and down over 2 ms: half level 1 ms after each end of the sound.
        EXPECT_NEAR(bursts[i].start, notes[i].start + Speaker::rampSeconds / 2, 0.0003);
        EXPECT_NEAR(bursts[i].end - bursts[i].start, notes[i].sound, 0.0003);
        EXPECT_NEAR(bursts[i].hz, notes[i].hz, notes[i].hz * 0.01);
        EXPECT_NEAR(bursts[i].peak, Speaker::amplitude, 0.02);
    }
}

TEST(Speaker, SoundRampsInAndOutWithoutAStep) {
    Speaker speaker(rate);
    speaker.add({at(0.1), at(0.2), 440});
    const std::vector<float> samples = renderAll(speaker, 0.3);
    EXPECT_EQ(peakBetween(samples, 0, 0.1), 0.0f);
    // A quarter into the ramp the level is at most a quarter.
    EXPECT_LE(peakBetween(samples, 0.1, 0.1 + Speaker::rampSeconds / 4), Speaker::amplitude / 4 + 0.005);
    EXPECT_GT(peakBetween(samples, 0.1 + Speaker::rampSeconds, 0.2), Speaker::amplitude * 0.95);
    EXPECT_GE(peakBetween(samples, 0.2, 0.2 + Speaker::rampSeconds / 4), Speaker::amplitude * 0.7);
    EXPECT_LE(peakBetween(samples, 0.2 + Speaker::rampSeconds * 3 / 4, 0.2 + Speaker::rampSeconds),
              Speaker::amplitude / 4 + 0.005);
    EXPECT_EQ(peakBetween(samples, 0.2 + Speaker::rampSeconds, 0.3), 0.0f);
}

TEST(Speaker, NotesBackToBackKeepTheLevelAcrossTheBoundary) {
    Speaker speaker(rate);
    speaker.add({at(0.05), at(0.10), 440});
    speaker.add({at(0.10), at(0.15), 660});
    const std::vector<float> samples = renderAll(speaker, 0.2);
    const std::vector<Burst> bursts = findBursts(samples, rate, Speaker::amplitude);
    ASSERT_EQ(bursts.size(), 1u);
    // Every millisecond around the change still reaches full level.
    for (double t = 0.095; t < 0.105; t += 0.001) {
        EXPECT_GT(peakBetween(samples, t, t + 0.001), Speaker::amplitude * 0.95) << t;
    }
}

TEST(Speaker, AnOverlappingNoteWaitsForTheOneBeforeAndKeepsItsEnd) {
    Speaker speaker(rate);
    speaker.add({at(0.00), at(0.10), 440});
    speaker.add({at(0.05), at(0.15), 880});
    const std::vector<float> samples = renderAll(speaker, 0.2);
    const std::vector<Burst> bursts = findBursts(samples, rate, Speaker::amplitude);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].end, 0.15 + Speaker::rampSeconds / 2, 0.0003);
    std::vector<float> first(samples.begin() + at(0.01), samples.begin() + at(0.09));
    std::vector<float> second(samples.begin() + at(0.11), samples.begin() + at(0.14));
    EXPECT_NEAR(findBursts(first, rate, Speaker::amplitude).at(0).hz, 440, 4);
    EXPECT_NEAR(findBursts(second, rate, Speaker::amplitude).at(0).hz, 880, 9);
}

TEST(Speaker, HighNotesAreBandLimited) {
    // The highest B of the music: a naive square wave at this pitch folds its
    // 5th, 7th, 9th and 11th harmonics back to 8.5, 7.3, 23.1 and 9.1 kHz, at
    // a fifth, a seventh, ... of the fundamental; band-limited, they stay at
    // least 20 dB below that.
    const double hz = 7902.13;
    Speaker speaker(rate);
    speaker.add({0, at(0.5), hz});
    std::vector<float> samples = renderAll(speaker, 0.5);
    samples.erase(samples.begin(), samples.begin() + at(0.01));
    const double fundamental = test::toneMagnitude(samples, rate, hz);
    EXPECT_NEAR(fundamental, Speaker::amplitude * 4 / 3.14159265, 0.03);
    for (int harmonic : {5, 7, 9, 11}) {
        const double alias = std::fabs(std::remainder(harmonic * hz, rate));
        SCOPED_TRACE(alias);
        EXPECT_LT(test::toneMagnitude(samples, rate, alias), fundamental / harmonic / 10);
    }
}

TEST(Speaker, PitchesBeyondWhatTheStreamCarriesAreSilent) {
    Speaker speaker(rate);
    speaker.add({0, at(0.1), 30000});
    speaker.add({at(0.1), at(0.2), 0.45 * rate});
    const std::vector<float> samples = renderAll(speaker, 0.2);
    EXPECT_EQ(peakBetween(samples, 0, 0.2), 0.0f);
}

}  // namespace
}  // namespace hoofbeat
