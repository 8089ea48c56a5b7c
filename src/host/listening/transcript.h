#pragma once
// host/listening: the game in words for a listener: the transcript, its spoken forms and the race call.
#include <array>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/listening/race_call.h"
#include "machine/listener.h"
#include "machine/text_screen.h"

namespace hoofbeat {

// The game as plain lines, for a screen reader or a braille display: at each
// wait (and each timed pause of the text screen) the rows that are new or
// changed since last told, top to bottom, a box beside them after them, then
// the question on a line of its own; typed keys as they are echoed, a choice
// key with its meaning; "(beep)"; one line for each printout when it ends,
// and the field of a printed racing form; and the race called from the
// course. A form's field asked again before the screen changes is asked by
// its first word ("type?"). Everything in the words a speech
// synthesizer reads right; Latin-1 text is written as UTF-8.
class Transcript final : public PlatformListener {
public:
    // Live, every event is flushed as it comes, for a terminal or a page that
    // reads along; otherwise the stream is flushed when the program ends.
    explicit Transcript(std::ostream& out, bool live = true) : out_(out), live_(live) {
        for (auto& row : told_) row.fill(' ');
    }

    void waiting(const ScreenView& screen, InputKind kind) override;
    void paused(const ScreenView& screen) override;
    void keyTaken(const ScreenView& screen, unsigned char key) override;
    void echoed(std::string_view text) override;
    void erased() override;
    void beeped() override;
    void printoutBegun(std::string_view name) override;
    void printed(std::string_view text, bool ok) override;
    void pageEjected(bool ok) override;
    void printoutEnded() override;
    void raceBegun(const RaceTrack& track) override;
    void courseStep(double time, std::span<const std::array<double, 3>> lanes, bool inStretch) override;
    void raceFinished(const std::array<int, 3>& firstThree, std::string_view photoMessage) override;
    void ended(const ScreenView& screen) override;

    // The question waited on, or last waited on, in full, with the answer typed so far.
    std::string questionInFull() const;
    // The question waited at, for a front end that offers its answers: the
    // line typed so far (empty when no line is typed) and what each key of
    // a choice means ("c" "colour"), in UTF-8.
    std::string typedLine() const;
    std::map<char, std::string> choiceWords() const;

private:
    void writeLine(std::string_view text);
    void flushIfLive();
    void closeLine();
    void writeEntry();  // the question of the line being typed and the answer so far
    void tellPrintout();
    void tellPrintoutLine(int pages);
    void tellChoice();  // the choice key taken, once it has not been refused
    // atWait: the screen is complete, as at a question or the end. False
    // when no row was told.
    bool tellChangedRows(const TextScreen& text, int skippedRow, bool atWait);
    void rememberRows(const TextScreen& text, bool atWait);

    std::ostream& out_;
    bool live_;
    decltype(TextScreen::cells) told_;  // the rows as last told
    bool lineOpen_ = false;             // the last line written has no line end yet
    bool typing_ = false;               // a line entry is under way
    std::string question_, answer_;
    std::string fullQuestion_;             // question_ before it was made brief
    std::set<std::string> fieldsAsked_;    // the form's fields asked since the screen last changed
    bool refused_ = false;                 // a beep since the last question
    std::map<char, std::string> choices_;  // the meanings of the keys of the question asked
    std::string choiceTaken_;              // "c, colour", until told
    std::string printout_;                 // the name of the printout under way
    int pagesEjected_ = 0, linesOnPage_ = 0;
    bool printerFailed_ = false;
    std::vector<std::string> formLines_;  // of the racing form being printed
    std::vector<std::string> formTold_;   // the field last told, once for all its copies
    RaceCall call_;
};

}  // namespace hoofbeat
