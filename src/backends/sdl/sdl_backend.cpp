#include "backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "backends/sdl/party_window.h"
#include "backends/sdl/quiet_standard_error.h"
#include "backends/sdl/quit_signals.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_events.h"
#include "backends/sdl/sdl_window.h"
#include "backends/sdl/spoken_transcript.h"
#include "backends/sdl/x11_display.h"
#include "host/files/printer_file.h"
#include "host/start/key_decoding.h"
#include "host/start/local_time.h"

namespace hoofbeat {

namespace {

// The cursor of a colour adapter: 16 frames lit, 16 dark, at 60 frames a second.
constexpr double cursorBlinkSeconds = 16.0 / 60.0;
// Waits without a blinking cursor still wake now and then, to close an idle sound device.
constexpr int idleWaitMs = 500;
// The clock follows the sound device, not the wall: a pause sleeps for most
// of what is left, at most this long, then looks again, so that a device
// running a little fast or slow cannot make it overshoot.
constexpr int longestSleepMs = 100;
constexpr double shareOfWhatIsLeft = 0.9;
constexpr const char* printerFile = "printer.txt";

bool cursorPhaseLit() { return std::fmod(wallSeconds(), 2 * cursorBlinkSeconds) < cursorBlinkSeconds; }

// SDL's drivers that show nothing on a desktop.
bool standInVideoDriver(const char* name) {
    return name != nullptr && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

// SDL fell back to a stand-in: no display answered where the environment
// points, or it points nowhere.
std::string noDisplayReason() {
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        named += (named.empty() ? "" : " or ") + std::string(variable) + "=" + value;
    }
    if (named.empty()) return "no display to open it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return "no display answers at " + named;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::open(std::string& error) {
    SDL_SetMainReady();
    const bool driverAsked = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    bool started = false;
    {
        QuietStandardError quiet;
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!started) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!driverAsked && standInVideoDriver(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        error = noDisplayReason();
        return nullptr;
    }
    watchX11Connection();
    watchSignals();
    // However the program ends (std::exit included), the desktop gets its screen back.
    std::atexit(SDL_Quit);
    std::unique_ptr<SdlWindow> window = SdlWindow::open(error);
    if (!window) {
        SDL_Quit();
        return nullptr;
    }
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->silentReason().empty())
        std::cerr << "hoofbeat: no sound device (" << audio->silentReason() << "); the game plays silent\n";
    SDL_StartTextInput();
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(window), std::move(audio)));
}

SdlBackend::SdlBackend(std::unique_ptr<SdlWindow> window, std::unique_ptr<SdlAudio> audio)
    : window_(std::move(window)), audio_(std::move(audio)) {}

SdlBackend::~SdlBackend() {
    partyWindow_.reset();
    audio_.reset();
    window_.reset();
    SDL_Quit();
}

double SdlBackend::now() { return audio_->now(); }

void SdlBackend::sleepUntil(double time) {
    // Keys and window events are taken even when drawing took the whole pause.
    handleEvents(0);
    for (double left = time - now(); left > 0; left = time - now()) {
        // Whole milliseconds waiting for events, then the last fraction in
        // short sleeps: a pause ends within a fraction of a millisecond.
        const int ms = static_cast<int>(left * shareOfWhatIsLeft * 1000);
        if (ms >= 1) {
            handleEvents(std::min({ms, longestSleepMs, msUntilBlink()}));
        } else {
            handleEvents(0);
            std::this_thread::sleep_for(std::chrono::microseconds(std::max(50, static_cast<int>(left * 1e6))));
        }
    }
}

std::optional<unsigned char> SdlBackend::takeKey() {
    // While keys typed ahead wait, the screens they answer are not drawn.
    if (keys_.empty()) handleEvents(0);
    if (keys_.empty()) presentShown();
    while (keys_.empty()) handleEvents(msUntilBlink());
    return keys_.pop();
}

void SdlBackend::show(const ScreenView& screen) {
    if (voice_ != nullptr) voice_->hearFromNow();
    picture_ = pictureOf(screen);
    pictureNew_ = true;
}

void SdlBackend::sound(const ScheduledNote& note) { audio_->sound(note); }

double SdlBackend::timeOfDay() { return localTimeOfDay(); }

std::string SdlBackend::date() { return localDate(); }

bool SdlBackend::printLine(std::string_view text) { return appendPrinterLine(printerFile, text); }

bool SdlBackend::formFeed() { return appendFormFeed(printerFile); }

void SdlBackend::reportFailure(std::string_view message) { window_->showError(message); }

void SdlBackend::setIcon(const std::vector<std::uint32_t>& argb, int size) { window_->setIcon(argb, size); }

double SdlBackend::audioBufferSeconds() const { return audio_->bufferSeconds(); }

bool SdlBackend::openParty(SdlParty party, std::string& error) {
    partyEvent_ = SDL_RegisterEvents(1);
    if (partyEvent_ == static_cast<Uint32>(-1)) {
        error = "no event is left for the party";
        return false;
    }
    partyWindow_ = PartyWindow::open(party, window_->sdlWindow(), error);
    if (!partyWindow_) return false;
    window_->raise();  // the keyboard stays the game's
    party_ = std::move(party);
    return true;
}

std::function<void()> SdlBackend::partyWaker() const {
    return [type = partyEvent_] {
        SDL_Event wake{};
        wake.type = type;
        SDL_PushEvent(&wake);
    };
}

bool SdlBackend::takePartyEvent(const ::SDL_Event& event) {
    if (!partyWindow_) return false;
    const Uint32 party = partyWindow_->id();
    if (event.type == partyEvent_) return true;
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == party) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) partyWindow_->hide();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) partyWindow_->draw(*party_);
        return true;
    }
    // Closing the game's window ends the game, whether or not the party's is open.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) std::exit(closedStatus);
    if (event.type == SDL_KEYDOWN && event.key.windowID == party) {
        // On the party's window a digit gives that player's place back (0 the tenth).
        const SDL_Keycode sym = event.key.keysym.sym;
        if (sym >= SDLK_0 && sym <= SDLK_9) {
            party_->release(sym == SDLK_0 ? 10 : static_cast<int>(sym - SDLK_0));
            partyWindow_->draw(*party_);
        }
        return true;
    }
    if (event.type == SDL_TEXTINPUT && event.text.windowID == party) return true;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_p && (event.key.keysym.mod & KMOD_CTRL) != 0) {
        partyWindow_->show();
        partyWindow_->draw(*party_);
        return true;
    }
    return false;
}

void SdlBackend::takePartyInput() {
    if (!party_) return;
    keys_.push(party_->takeKeys());
    const std::string notice = party_->takeNotice();
    if (notice.empty()) return;
    window_->setTitle("HOOFBEAT: " + notice);
    partyWindow_->draw(*party_);
}

void SdlBackend::handleEvents(int timeoutMs) {
    SDL_Event event;
    bool any = timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) == 1 : SDL_PollEvent(&event) == 1;
    bool redraw = false;
    while (any) {
        if (takePartyEvent(event)) {
            any = SDL_PollEvent(&event) == 1;
            continue;
        }
        const EventOutcome outcome = translateEvent(event, quitStatus());
        if (outcome.end) std::exit(*outcome.end);
        if (endOnEscape_ && outcome.keys.find(static_cast<char>(escapeKeyCode)) != std::string::npos) std::exit(0);
        if (outcome.text) {
            keys_.pushText(outcome.keys);
        } else {
            keys_.push(outcome.keys);
        }
        if (voice_ != nullptr) hearEvent(outcome);
        if (outcome.toggleFullscreen) window_->toggleFullscreen();
        redraw = redraw || outcome.redraw;
        any = SDL_PollEvent(&event) == 1;
    }
    takePartyInput();
    if (voice_ != nullptr) {
        if (const std::optional<std::string> problem = voice_->takeProblem()) {
            window_->noteInTitle("no speech");
            std::cerr << "hoofbeat: no speech: " << *problem << "; the game goes on silently\n";
        }
    }
    if (x11WindowDestroyed()) endWithoutWindow(closedStatus);
    presentShown(redraw);
    audio_->rest();
}

void SdlBackend::hearEvent(const EventOutcome& outcome) {
    if (!outcome.keys.empty()) voice_->keyTyped();
    if (outcome.repeatLine) voice_->repeatLine();
    if (outcome.repeatQuestion) voice_->repeatQuestion();
}

void SdlBackend::presentShown(bool again) {
    if (picture_.width == 0) return;
    const bool lit = picture_.cursor && cursorPhaseLit();
    if (!again && !pictureNew_ && lit == cursorLit_) return;
    cursorLit_ = lit;
    pictureNew_ = false;
    window_->present(picture_, cursorLit_, again);
}

int SdlBackend::msUntilBlink() const {
    if (!picture_.cursor) return idleWaitMs;
    const double left = cursorBlinkSeconds - std::fmod(wallSeconds(), cursorBlinkSeconds);
    return std::max(1, static_cast<int>(std::ceil(left * 1000)));
}

void failStart(std::string_view message) {
    std::cerr << message << '\n';
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "HOOFBEAT", std::string(message).c_str(), nullptr);
    std::exit(1);
}

}  // namespace hoofbeat
