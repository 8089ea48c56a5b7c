#pragma once
#include <optional>

#include "host/journal/journal.h"
#include "host/journal/journal_file.h"
#include "machine/backend.h"

namespace hoofbeat {

// Any machine, with a journal of the game it runs: it passes everything on
// to the machine it wraps and writes down what fixes the game, as the game
// meets it: the date, the clock reading of the seed, the display answered,
// each key as it is taken (with the platform time and the check of the
// screen the game waited on, which the platform shows before every key),
// each printer failure, and the check of each data file about to be written.
class JournallingBackend final : public Backend {
public:
    enum class Begin {
        AtFirstKey,   // the journal file begins, setting an older one aside, with the game's first key
        AtTimeOfDay,  // it begins once the game has read the time of day, its header whole
        ByOwner,      // its owner begins it
    };
    JournallingBackend(Backend& inner, JournalFile& file, const DataFiles& startFiles, Begin begin);
    // The game has ended normally.
    void complete();

    double now() override { return inner_.now(); }
    void sleepUntil(double time) override { inner_.sleepUntil(time); }
    std::optional<unsigned char> takeKey() override;
    void show(const ScreenView& screen) override;
    void sound(const ScheduledNote& note) override { inner_.sound(note); }
    double timeOfDay() override;
    std::string date() override;
    bool printLine(std::string_view text) override { return printerOperation(inner_.printLine(text)); }
    bool formFeed() override { return printerOperation(inner_.formFeed()); }
    void printoutBegun(std::string_view name) override { inner_.printoutBegun(name); }
    void printoutEnded() override { inner_.printoutEnded(); }
    void graphicsFrame(const GraphicsScreen& screen) override { inner_.graphicsFrame(screen); }
    void reportFailure(std::string_view message) override { inner_.reportFailure(message); }
    void displayChosen(char displayType) override;
    void fileWriting(const std::string& path, std::size_t offset, std::span<const unsigned char> bytes,
                     bool wholeFile) override;

private:
    bool printerOperation(bool done);

    Backend& inner_;
    JournalFile& file_;
    Begin begin_;
    std::string lastDate_;
    bool timeRead_ = false;
    int printerOperations_ = 0;
    std::optional<ScreenView> shown_;
};

}  // namespace hoofbeat
