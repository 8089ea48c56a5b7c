#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "backends/web/web_page.h"
#include "host/files/printer_file.h"
#include "host/picture/screen_picture.h"
#include "host/start/key_decoding.h"
#include "host/start/local_time.h"

namespace hoofbeat {

namespace {

// The clock follows the audio context, not the wall: a pause sleeps in
// slices no longer than this, so that a context running a little fast or
// slow cannot make it overshoot by more than a fraction of one. Each slice
// wakes the page, so a race's pauses (a quarter to three quarters of a
// second) sleep in one; the last millisecond, under a timer's grain, goes
// by in turns given to the browser.
constexpr double longestSleepSeconds = 1.0;
// The longest buffer a browser renders its audio in.
constexpr double longestBufferSeconds = 0.05;
constexpr const char* printerFile = "printer.txt";

std::string cellsOf(const TextScreen& text) {
    std::string cells;
    cells.reserve(textRows * textColumns);
    for (const auto& row : text.cells) cells.append(row.begin(), row.end());
    return cells;
}

// The page's fixed time of day, when its test settings give one.
std::optional<double> givenTimeOfDay() {
    const double fixed = page::fixedTimeOfDay();
    if (fixed < 0) return std::nullopt;
    return fixed;
}

}  // namespace

WebBackend::WebBackend()
    : speed_(page::clockSpeed()),
      sampleRate_(page::sampleRate()),
      clock_(static_cast<int>(sampleRate_), wallSeconds()),
      timeOfDay_(givenTimeOfDay()),
      fixedDate_(page::fixedDate()) {}

double WebBackend::now() {
    const double audio = page::audioTime();
    const double wall = wallSeconds();
    if (audio >= 0 && audio != lastAudioTime_) {
        // The page sees the context's time only when it wakes, up to a buffer
        // after it was rendered: a render is taken to be as early as the
        // stream running in real time since the last puts it, and no earlier
        // than a buffer before it was seen, so that a slow stream is followed.
        const double renderedAt =
            lastAudioTime_ < 0 ? wall
                               : std::clamp(renderedAt_ + (audio - lastAudioTime_), wall - longestBufferSeconds, wall);
        lastAudioTime_ = audio;
        renderedAt_ = renderedAt;
        clock_.rendered(std::llround(audio * sampleRate_), renderedAt);
    }
    return clock_.now(wall) * speed_;
}

void WebBackend::sleepUntil(double time) {
    const double asked = time - now();
    for (double left = asked; left > 0; left = time - now()) {
        const double seconds = std::min(left / speed_, longestSleepSeconds);
        if (seconds >= 0.001) {
            emscripten_sleep(static_cast<unsigned>(seconds * 1000));
        } else {
            page::yieldTurn();
        }
    }
    if (asked > 0) page::waited(asked, now() - time);
}

std::optional<unsigned char> WebBackend::takeKey() {
    while (keys_.empty()) {
        std::string typed, choices, question;
        if (questions_ != nullptr) {
            typed = questions_->typedLine();
            for (const auto& [letter, meaning] : questions_->choiceWords()) choices += letter + meaning + '\n';
            question = questions_->questionInFull();
        }
        const std::string key = page::nextKey(typed, choices, question);
        if (key == "\r") {
            keys_.push_back(enterKeyCode);
        } else if (key == "\b") {
            keys_.push_back(backspaceKeyCode);
        } else {
            for (char byte : latin1Keys(key)) keys_.push_back(static_cast<unsigned char>(byte));
        }
    }
    const unsigned char key = keys_.front();
    keys_.pop_front();
    return key;
}

void WebBackend::show(const ScreenView& screen) {
    page::show(pictureOf(screen), cellsOf(screen.text), screen.mode == ScreenMode::Graphics);
}

void WebBackend::sound(const ScheduledNote& note) {
    if (note.note.hz <= 0 || note.note.sound <= 0) return;
    page::note(audioTimeAt(note.start), audioTimeAt(note.start + note.note.sound), note.note.hz);
}

double WebBackend::audioTimeAt(double time) const {
    return static_cast<double>(clock_.sampleAt(time / speed_)) / sampleRate_;
}

double WebBackend::timeOfDay() { return timeOfDay_.read(now()); }

std::string WebBackend::date() { return fixedDate_.empty() ? localDate() : fixedDate_; }

bool WebBackend::printLine(std::string_view text) { return appendPrinterLine(printerFile, text); }

bool WebBackend::formFeed() { return appendFormFeed(printerFile); }

void WebBackend::reportFailure(std::string_view message) { page::failure(message); }

}  // namespace hoofbeat
