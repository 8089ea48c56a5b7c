#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "host/journal/journal_playback.h"
#include "machine/backend.h"

namespace hoofbeat {

// A machine that first plays a journal's keys on a virtual clock at full
// speed, showing nothing and sounding nothing, and then hands the game over
// to a live machine, where the players go on.
//
// The game's clock stays one clock: during the replay it jumps as the
// virtual one does (and to each key's time, where the key came later than
// the game was ready for it); at the hand-over it goes on from where the
// replay left it, the live clock plus a fixed offset. So the music queue's
// times stay good, and the notes still to come are passed to the live
// machine, placed on its own clock.
class ResumingBackend final : public Backend {
public:
    // handOver gets the game clock at the hand-over, before the live
    // machine's clock is read for the offset: a virtual machine may be set
    // there, so that no offset is needed.
    ResumingBackend(const Journal& journal, Backend& live, JournalMismatch mismatch,
                    std::function<void(double gameClock)> handOver);
    bool replaying() const { return replaying_; }

    double now() override;
    void sleepUntil(double time) override;
    std::optional<unsigned char> takeKey() override;
    void show(const ScreenView& screen) override;
    void sound(const ScheduledNote& note) override;
    double timeOfDay() override;
    std::string date() override;
    bool printLine(std::string_view text) override;
    bool formFeed() override;
    void printoutBegun(std::string_view name) override;
    void printoutEnded() override;
    void graphicsFrame(const GraphicsScreen& screen) override;
    void reportFailure(std::string_view message) override { live_.reportFailure(message); }
    void displayChosen(char displayType) override { live_.displayChosen(displayType); }

private:
    // The replay ends at the first call after its last key.
    bool live();
    void takeUpPrintout();
    ScheduledNote onLiveClock(ScheduledNote note) const;

    JournalPlayback playback_;
    Backend& live_;
    std::function<void(double)> handOver_;
    bool replaying_ = true;
    double clock_ = 0;   // the virtual clock of the replay
    double offset_ = 0;  // game clock minus live clock, after it
    std::optional<ScreenView> shown_;
    std::deque<ScheduledNote> queued_;     // notes placed during the replay, not yet over
    std::optional<std::string> printout_;  // begun during the replay, not ended yet
};

}  // namespace hoofbeat
