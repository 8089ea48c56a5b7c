#pragma once
#include <optional>
#include <string>

#include "host/journal/journal_playback.h"
#include "machine/backend.h"

namespace hoofbeat {

// A live machine that plays a journal back at the pace it was played: the
// game shows and sounds as it did, each of the journal's keys comes at the
// time it was taken, and keys typed meanwhile are left unread. The printer
// prints nothing but fails where the journal's did. When the journal's keys
// are used up no key can come any more, so the game ends where the journal
// does; for a game that had not ended there, endReport (when there is one)
// says why on standard error and through the live machine's failure report,
// so that the replay does not seem to stop for nothing.
class ReplayingBackend final : public Backend {
public:
    ReplayingBackend(const Journal& journal, Backend& live, JournalMismatch mismatch, std::string endReport = {});

    double now() override { return live_.now(); }
    void sleepUntil(double time) override { live_.sleepUntil(time); }
    std::optional<unsigned char> takeKey() override;
    void show(const ScreenView& screen) override;
    void sound(const ScheduledNote& note) override { live_.sound(note); }
    double timeOfDay() override;
    std::string date() override { return playback_.date(); }
    bool printLine(std::string_view) override { return playback_.printerOperation(); }
    bool formFeed() override { return playback_.printerOperation(); }
    void graphicsFrame(const GraphicsScreen& screen) override { live_.graphicsFrame(screen); }
    void reportFailure(std::string_view message) override { live_.reportFailure(message); }
    void displayChosen(char displayType) override { live_.displayChosen(displayType); }

private:
    JournalPlayback playback_;
    Backend& live_;
    std::optional<ScreenView> shown_;
    std::string endReport_;
};

}  // namespace hoofbeat
