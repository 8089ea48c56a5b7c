#include "backends/term/term_backend.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "backends/term/terminal.h"
#include "host/files/printer_file.h"
#include "host/start/local_time.h"

namespace hoofbeat {

namespace {

constexpr const char* printerFile = "printer.txt";
// A clock that follows a sound device is read again this often while a
// pause sleeps, so that a device running a little fast or slow cannot make
// the pause overshoot.
constexpr int longestSleepMs = 20;
// Waits for keys still wake now and then, to close a sound device at rest.
constexpr int idleWaitMs = 500;
// How long the rest of a key's escape sequence may take to come.
constexpr int escapeSequenceMs = 25;
// Ctrl-P: the party's panel, with --party.
constexpr char partyPanelKey = 0x10;

bool isBeep(const MusicNote& note) {
    const MusicNote beep = beepNote();
    return note.hz == beep.hz && note.sound == beep.sound;
}

// A terminal with room for twice the cells each way shows the graphics
// screen at twice the dots, where the jockeys' numbers can be read.
TermPicture pictureOf(const ScreenView& screen, Terminal::Size size, TermCharacters characters) {
    if (screen.mode == ScreenMode::Text) return textPicture(screen.text, screen.cursorShown, characters);
    const bool roomForTwice = size.columns >= 2 * textColumns && size.rows >= 2 * textRows;
    return graphicsPicture(screen.graphics, screen.text, roomForTwice ? 2 : 1, characters);
}

}  // namespace

int TermBackend::msUntil(double time, double now) const {
    return std::max(1, static_cast<int>(std::ceil((time - now) * 1000 / setup_.clockSpeed)));
}

TermBackend::TermBackend(TermSetup setup)
    : setup_(std::move(setup)),
      clockStart_(wallSeconds()),
      timeOfDay_(setup_.timeOfDay),
      size_(Terminal::size()),
      display_(size_.columns, size_.rows, Terminal::capabilities()) {}

double TermBackend::now() {
    return setup_.sound != nullptr ? setup_.sound->now() : (wallSeconds() - clockStart_) * setup_.clockSpeed;
}

void TermBackend::sleepUntil(double time) {
    atAnswer_ = false;
    for (double at = now(); at < time; at = now()) {
        int ms = msUntil(time, at);
        if (setup_.sound != nullptr) ms = std::min(ms, longestSleepMs);
        if (!bells_.empty()) ms = std::min(ms, msUntil(bells_.front(), at));
        takeInput(ms);
    }
    ringDueBells();
}

std::optional<unsigned char> TermBackend::takeKey() {
    atAnswer_ = true;
    for (;;) {
        if (!keys_.empty() && (setup_.plainLines || display_.fits(picture_) || inputClosed_)) {
            return keys_.pop();
        }
        if (keys_.empty() && inputClosed_) return std::nullopt;
        int ms = bells_.empty() ? -1 : msUntil(bells_.front(), now());
        if (setup_.sound != nullptr && (ms < 0 || ms > idleWaitMs)) ms = idleWaitMs;
        takeInput(ms);
        ringDueBells();
    }
}

void TermBackend::show(const ScreenView& screen) {
    if (setup_.plainLines) {
        takeInput(0);
        return;
    }
    shown_.emplace(screen);
    present();
    // In a terminal too small for it the game would draw over itself: it
    // waits for room instead, keeping the keys typed meanwhile.
    while (!display_.fits(picture_) && !inputClosed_) takeInput(-1);
    takeInput(0);
}

void TermBackend::sound(const ScheduledNote& note) {
    if (setup_.sound != nullptr) {
        setup_.sound->sound(note);
    } else if (isBeep(note.note) && !setup_.plainLines) {
        bells_.push_back(note.start);
    }
}

double TermBackend::timeOfDay() { return timeOfDay_.read(now()); }

std::string TermBackend::date() { return setup_.date ? *setup_.date : localDate(); }

bool TermBackend::printLine(std::string_view text) { return appendPrinterLine(printerFile, text); }

bool TermBackend::formFeed() { return appendFormFeed(printerFile); }

void TermBackend::reportFailure(std::string_view message) {
    // The message went to the game's screen, which leaving it takes away;
    // among plain lines it stands already.
    Terminal::restore();
    if (!setup_.plainLines && isatty(STDERR_FILENO) != 0) std::cerr << message << '\n';
}

void TermBackend::takeInput(int timeoutMs) {
    if (setup_.sound != nullptr) setup_.sound->rest();
    if (inputClosed_) {
        if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    absorb(Terminal::wait(timeoutMs));
    if (keyReader_.escapePending() && !inputClosed_) {
        // A key's sequence comes in one burst; an escape byte with nothing
        // after it for a moment was the Escape key on its own.
        absorb(Terminal::wait(escapeSequenceMs));
        if (keyReader_.escapePending()) takeKeys(keyReader_.endEscape());
    }
    takePartyInput();
}

void TermBackend::takePartyInput() {
    if (setup_.party == nullptr) return;
    keys_.push(setup_.party->takeKeys());
    const std::string notice = setup_.party->takeNotice();
    if (notice.empty()) return;
    const TermCapabilities& terminal = Terminal::capabilities();
    if (setup_.plainLines) {
        Terminal::write(notice + "\n");
    } else if (!terminal.titleBegin.empty()) {
        Terminal::write(terminal.titleBegin + "HOOFBEAT: " + notice + terminal.titleEnd);
    }
}

void TermBackend::showPartyPanel() {
    std::string out = setup_.plainLines ? "" : "\033[H\033[2J";
    for (const std::string& line : setup_.partyPanel()) out += line + "\r\n";
    out += "\r\nAny other key goes back to the game.\r\n";
    Terminal::write(out);
}

void TermBackend::absorb(const Terminal::Input& input) {
    if (input.resized) {
        size_ = Terminal::size();
        display_.resize(size_.columns, size_.rows);
        present();
    }
    takeKeys(keyReader_.read(input.bytes));
    inputClosed_ = input.closed;
}

void TermBackend::takeKeys(const TermKeys& typed) {
    if (typed.quit) std::exit(128 + SIGINT);
    // Only what comes while the game is busy is a key held or typed too
    // fast, which the buffer bounds; at an answer, or pasted, it is text.
    const bool text = typed.pasted || atAnswer_;
    const auto take = [this, text](std::string_view keys) {
        if (text) {
            keys_.pushText(keys);
        } else {
            keys_.push(keys);
        }
    };
    if (setup_.party == nullptr) return take(typed.keys);
    for (char key : typed.keys) {
        if (panelShown_) {
            // On the panel a digit gives a phone's place back; any other key
            // returns to the game, and is not the game's.
            if (key >= '0' && key <= '9') {
                setup_.releasePlayer(key == '0' ? 10 : key - '0');
                showPartyPanel();
                continue;
            }
            panelShown_ = false;
            if (!setup_.plainLines) {
                display_.resize(size_.columns, size_.rows);
                present();
            }
        } else if (key == partyPanelKey) {
            panelShown_ = true;
            showPartyPanel();
        } else {
            take(std::string_view(&key, 1));
        }
    }
}

void TermBackend::present() {
    if (!shown_ || panelShown_) return;  // nothing to show yet, or the party's panel stands
    picture_ = pictureOf(*shown_, size_, Terminal::capabilities().characters);
    Terminal::write(display_.draw(picture_));
    ringDueBells();
}

void TermBackend::ringDueBells() {
    if (bells_.empty()) return;
    const double at = now();
    while (!bells_.empty() && bells_.front() <= at) {
        Terminal::write("\a");
        bells_.pop_front();
    }
}

}  // namespace hoofbeat
