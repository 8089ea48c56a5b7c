#pragma once
// The machine of the game in a terminal: the screen in the characters the
// terminal has (braille, blocks or ASCII for the graphics), keys from the
// terminal, the speaker through an audio device or the terminal's bell, and
// the printer file.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/term/term_display.h"
#include "backends/term/term_keys.h"
#include "backends/term/term_picture.h"
#include "backends/term/terminal.h"
#include "host/party/party_inbox.h"
#include "host/sound/sound_device.h"
#include "host/start/local_time.h"
#include "machine/backend.h"
#include "machine/keyboard_buffer.h"

namespace hoofbeat {

struct TermSetup {
    // The time of day the game reads at start, which seeds it; the clock's
    // own otherwise.
    std::optional<double> timeOfDay;
    std::optional<std::string> date;  // MM-DD-YYYY; today's otherwise
    // Nothing: silence, with the system clock, and the beep as the bell.
    SoundDevice* sound = nullptr;
    // In silence the clock may run this many times faster than real time,
    // so that a test plays a whole card in seconds (HOOFBEAT_CLOCK_SPEED).
    double clockSpeed = 1;
    // The screen is not drawn: a screen-reader transcript writes plain lines
    // instead, and says the beep itself.
    bool plainLines = false;
    // With --party: the phones' keys, typed into the keyboard queue as the
    // terminal's own, and their notices, shown in the terminal's title. Ctrl-P
    // shows the party's panel over the game's screen until the next key; a
    // digit there gives that player's place back (0 the tenth).
    PartyInbox* party = nullptr;
    std::function<std::vector<std::string>()> partyPanel;
    std::function<void(int)> releasePlayer;
};

class TermBackend final : public Backend {
public:
    // The terminal is open already (Terminal::open).
    explicit TermBackend(TermSetup setup);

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
    // Takes what the terminal sent, waiting up to timeoutMs (-1: until
    // something comes).
    void takeInput(int timeoutMs);
    // Real milliseconds until a time of the platform clock, at least 1.
    int msUntil(double time, double now) const;
    void absorb(const Terminal::Input& input);
    void takeKeys(const TermKeys& typed);
    void takePartyInput();
    void showPartyPanel();
    void present();
    void ringDueBells();

    TermSetup setup_;
    double clockStart_;
    TimeOfDayClock timeOfDay_;
    Terminal::Size size_;
    TermDisplay display_;
    TermKeyReader keyReader_;
    KeyboardBuffer keys_;    // typed ahead
    bool atAnswer_ = false;  // the game is taking keys, and has not paused since
    bool inputClosed_ = false;
    std::optional<ScreenView> shown_;  // the screens last shown
    TermPicture picture_;              // and how they were shown
    std::deque<double> bells_;         // when each beep is due, without sound
    bool panelShown_ = false;
};

}  // namespace hoofbeat
