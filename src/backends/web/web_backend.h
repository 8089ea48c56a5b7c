#pragma once
// The machine of the game in a browser: the page's canvas, keyboard and
// WebAudio speaker, and its files in the browser's storage. The game's one
// thread runs under Asyncify: every sleep and every wait for a key gives the
// browser its turn.
#include <deque>
#include <string>

#include "host/listening/transcript.h"
#include "host/sound/audio_clock.h"
#include "host/start/local_time.h"
#include "machine/backend.h"

namespace hoofbeat {

class WebBackend final : public Backend {
public:
    WebBackend();
    // The transcript that says what each wait for a key asks, for the page's answer.
    void askFrom(const Transcript& transcript) { questions_ = &transcript; }

    double now() override;
    void sleepUntil(double time) override;
    std::optional<unsigned char> takeKey() override;
    void show(const ScreenView& screen) override;
    void sound(const ScheduledNote& note) override;
    double timeOfDay() override;
    std::string date() override;
    bool printLine(std::string_view text) override;
    bool formFeed() override;
    void reportFailure(std::string_view message) override;

private:
    // The audio context's time at which a time of the platform clock sounds.
    double audioTimeAt(double time) const;

    const double speed_;  // the clock runs this many times faster than real time (tests)
    const double sampleRate_;
    AudioClock clock_;           // in real time; the platform clock is speed_ times it
    double lastAudioTime_ = -1;  // as the page last reported it
    double renderedAt_ = 0;      // the wall time at which that was rendered, as near as the page can tell
    std::deque<unsigned char> keys_;
    TimeOfDayClock timeOfDay_;
    std::string fixedDate_;  // empty: the browser's
    const Transcript* questions_ = nullptr;
};

}  // namespace hoofbeat
