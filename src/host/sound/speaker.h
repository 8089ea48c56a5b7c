#pragma once
// host/sound: the PC speaker's notes as a square wave, on an audio clock, for any sound device.
#include <cstdint>
#include <deque>

namespace hoofbeat {

// One sounding stretch of the speaker, in samples of the audio stream.
struct SpeakerNote {
    std::int64_t start = 0;
    std::int64_t end = 0;  // first sample after the sound
    double hz = 0;
};

// The PC speaker as an audio stream: a square wave of about a quarter of full
// scale. Its edges are band-limited (PolyBLEP) so that high notes do not
// alias, and its level ramps over a couple of milliseconds wherever the sound
// starts or stops, so that no note boundary clicks. Notes sound one at a time
// in the order they were added; a note that overlaps the one before it waits
// for it and keeps its own end.
class Speaker {
public:
    static constexpr double amplitude = 0.25;
    static constexpr double rampSeconds = 0.002;

    explicit Speaker(int sampleRate);

    // Notes come in playing order and must start at or after rendered().
    void add(const SpeakerNote& note);
    // The next count samples of the stream.
    void render(float* out, int count);
    std::int64_t rendered() const { return position_; }

private:
    float nextSample();

    int sampleRate_;
    double levelStep_;
    std::deque<SpeakerNote> notes_;
    std::int64_t position_ = 0;
    double hz_ = 0;     // of the note sounding or fading out
    double phase_ = 0;  // in cycles, 0 to 1; 0 is a rising edge
    double level_ = 0;  // envelope, 0 to 1
};

}  // namespace hoofbeat
