#include "host/journal/resuming_backend.h"

#include <algorithm>

namespace hoofbeat {

namespace {

// A key taken within this of the replay's clock was typed ahead: the game
// took it at once. Key times are kept to the millisecond.
constexpr double typedAheadWithin = 0.001;

}  // namespace

ResumingBackend::ResumingBackend(const Journal& journal, Backend& live, JournalMismatch mismatch,
                                 std::function<void(double)> handOver)
    : playback_(journal, std::move(mismatch)), live_(live), handOver_(std::move(handOver)) {}

bool ResumingBackend::live() {
    if (!replaying_) return true;
    if (playback_.keysLeft()) return false;
    replaying_ = false;
    handOver_(clock_);
    offset_ = clock_ - live_.now();
    for (ScheduledNote note : queued_) {
        if (note.end() <= clock_) continue;
        // The note sounding at the hand-over goes on for what is left of it.
        const double played = std::max(0.0, clock_ - note.start);
        note.start += played;
        note.note.sound = std::max(0.0, note.note.sound - played);
        note.note.length -= played;
        live_.sound(onLiveClock(note));
    }
    queued_.clear();
    return true;
}

ScheduledNote ResumingBackend::onLiveClock(ScheduledNote note) const {
    note.start -= offset_;
    return note;
}

double ResumingBackend::now() { return live() ? live_.now() + offset_ : clock_; }

void ResumingBackend::sleepUntil(double time) {
    if (live()) {
        live_.sleepUntil(time - offset_);
    } else {
        clock_ = std::max(clock_, time);
    }
}

std::optional<unsigned char> ResumingBackend::takeKey() {
    if (live()) return live_.takeKey();
    const JournalKey& key = playback_.takeKey(shown_);
    if (key.time > clock_ + typedAheadWithin) clock_ = key.time;
    return key.key;
}

void ResumingBackend::show(const ScreenView& screen) {
    if (live()) {
        live_.show(screen);
    } else {
        shown_.emplace(screen);
    }
}

void ResumingBackend::sound(const ScheduledNote& note) {
    if (live()) return live_.sound(onLiveClock(note));
    while (!queued_.empty() && queued_.front().end() <= clock_) queued_.pop_front();
    queued_.push_back(note);
}

double ResumingBackend::timeOfDay() {
    if (const std::optional<double> time = playback_.firstTimeOfDay()) return *time;
    return live_.timeOfDay();
}

std::string ResumingBackend::date() { return live() ? live_.date() : playback_.date(); }

bool ResumingBackend::printLine(std::string_view text) {
    // Lines printed before the hand-over are on paper already.
    if (!live()) return playback_.printerOperation();
    takeUpPrintout();
    return live_.printLine(text);
}

bool ResumingBackend::formFeed() {
    if (!live()) return playback_.printerOperation();
    takeUpPrintout();
    return live_.formFeed();
}

void ResumingBackend::printoutBegun(std::string_view name) {
    if (live()) {
        live_.printoutBegun(name);
    } else {
        printout_.emplace(name);
    }
}

void ResumingBackend::printoutEnded() {
    // One the live machine never saw begin ends unseen too.
    if (live() && !printout_) live_.printoutEnded();
    printout_.reset();
}

void ResumingBackend::takeUpPrintout() {
    // A printout the replay was in goes on live from its next line.
    if (printout_) live_.printoutBegun(*printout_);
    printout_.reset();
}

void ResumingBackend::graphicsFrame(const GraphicsScreen& screen) {
    if (live()) live_.graphicsFrame(screen);
}

}  // namespace hoofbeat
