#pragma once
// The machine of the real game: a window, the keyboard, the sound device and
// a printer file. This header keeps SDL to the files of this folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/sdl_party.h"
#include "host/picture/screen_picture.h"
#include "machine/backend.h"
#include "machine/keyboard_buffer.h"

union SDL_Event;

namespace hoofbeat {

class PartyWindow;
class SdlAudio;
class SdlWindow;
class SpokenTranscript;
struct EventOutcome;

class SdlBackend final : public Backend {
public:
    // Initialises SDL and opens the window and the sound device (a machine
    // without sound plays silently, and says so once on standard error).
    // Nothing, and why, when no window opens: SDL's stand-in drivers without
    // a display count only when the player asked for them by SDL_VIDEODRIVER.
    static std::unique_ptr<SdlBackend> open(std::string& error);
    ~SdlBackend() override;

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

    // The window's icon: size x size pixels, each 0xAARRGGBB.
    void setIcon(const std::vector<std::uint32_t>& argb, int size);
    // From now on Escape ends the program as closing the window does: the
    // stop key of a replay, where no key of the game is read.
    void endOnEscape() { endOnEscape_ = true; }
    // The game spoken: each key typed cuts its speech short, F2 and F3 say
    // again, and a failing speech service is noted once in the title and on
    // standard error.
    void speakThrough(SpokenTranscript& voice) { voice_ = &voice; }

    // With --party: the party's window beside the game's, the phones' keys
    // typed into the keyboard queue as the window's own, and a call that
    // wakes the window from any thread when they come. False and why when
    // the party's window cannot open.
    bool openParty(SdlParty party, std::string& error);
    std::function<void()> partyWaker() const;

    // Seconds of sound rendered ahead of the speaker; 0 when nothing sounds.
    double audioBufferSeconds() const;

private:
    SdlBackend(std::unique_ptr<SdlWindow> window, std::unique_ptr<SdlAudio> audio);
    // Takes the events that came, waiting for the first up to timeoutMs.
    void handleEvents(int timeoutMs);
    void hearEvent(const EventOutcome& outcome);
    // Puts the screen last shown on the window, if it is not there yet.
    void presentShown(bool again = false);
    int msUntilBlink() const;
    // Whether the event was the party's: its window's, or Ctrl-P that shows it.
    bool takePartyEvent(const ::SDL_Event& event);
    void takePartyInput();

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlAudio> audio_;
    KeyboardBuffer keys_;      // typed ahead
    ScreenPicture picture_;    // as last shown
    bool pictureNew_ = false;  // shown since it was last put on the window
    bool cursorLit_ = false;
    bool endOnEscape_ = false;
    std::optional<SdlParty> party_;
    std::unique_ptr<PartyWindow> partyWindow_;
    std::uint32_t partyEvent_ = 0;  // the event that wakes the window for the phones
    SpokenTranscript* voice_ = nullptr;
};

// A failure before the game's machine exists: on standard error and in a
// message box; the program ends with status 1.
[[noreturn]] void failStart(std::string_view message);

}  // namespace hoofbeat
