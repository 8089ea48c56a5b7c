#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "host/local_time.h"
#include "host/printer_file.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_window.h"

namespace hoofbeat {

namespace {

// The cursor of a colour adapter: 16 frames lit, 16 dark, at 60 frames a second.
constexpr double cursorBlinkSeconds = 16.0 / 60.0;
// Waits without a blinking cursor still wake now and then; nothing depends on it.
constexpr int idleWaitMs = 1000;
// The clock follows the sound device, not the wall: a pause sleeps in slices
// this short, so that a device running a little fast or slow cannot make it
// overshoot by more than a fraction of one.
constexpr int longestSleepMs = 20;
constexpr const char* printerFile = "printer.txt";

bool cursorPhaseLit() { return std::fmod(wallSeconds(), 2 * cursorBlinkSeconds) < cursorBlinkSeconds; }

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::open(std::string& error) {
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // However the program ends (std::exit included), the desktop gets its screen back.
    std::atexit(SDL_Quit);
    std::unique_ptr<SdlWindow> window = SdlWindow::open(error);
    if (!window) {
        SDL_Quit();
        return nullptr;
    }
    SDL_InitSubSystem(SDL_INIT_AUDIO);  // without it the game runs silent
    SDL_StartTextInput();
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(window), std::make_unique<SdlAudio>()));
}

SdlBackend::SdlBackend(std::unique_ptr<SdlWindow> window, std::unique_ptr<SdlAudio> audio)
    : window_(std::move(window)), audio_(std::move(audio)) {}

SdlBackend::~SdlBackend() {
    audio_.reset();
    window_.reset();
    SDL_Quit();
}

double SdlBackend::now() { return audio_->now(); }

void SdlBackend::sleepUntil(double time) {
    for (double left = time - now(); left > 0; left = time - now()) {
        const int ms = static_cast<int>(std::ceil(left * 1000));
        handleEvents(std::clamp(ms, 1, std::min(longestSleepMs, msUntilBlink())));
    }
}

std::optional<unsigned char> SdlBackend::takeKey() {
    while (keys_.empty()) handleEvents(msUntilBlink());
    const unsigned char key = keys_.front();
    keys_.pop_front();
    return key;
}

void SdlBackend::show(const ScreenView& screen) {
    picture_ = pictureOf(screen);
    cursorLit_ = cursorPhaseLit();
    window_->present(picture_, cursorLit_);
    handleEvents(0);
}

void SdlBackend::sound(const ScheduledNote& note) { audio_->sound(note); }

double SdlBackend::timeOfDay() { return localTimeOfDay(); }

std::string SdlBackend::date() { return localDate(); }

bool SdlBackend::printLine(std::string_view text) { return appendPrinterLine(printerFile, text); }

bool SdlBackend::formFeed() { return appendFormFeed(printerFile); }

void SdlBackend::reportFailure(std::string_view message) { window_->showError(message); }

double SdlBackend::audioBufferSeconds() const { return audio_->bufferSeconds(); }

void SdlBackend::handleEvents(int timeoutMs) {
    SDL_Event event;
    bool any = timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) == 1 : SDL_PollEvent(&event) == 1;
    bool redraw = false;
    while (any) {
        const EventOutcome outcome = translateEvent(event);
        if (outcome.quit) std::exit(0);
        keys_.insert(keys_.end(), outcome.keys.begin(), outcome.keys.end());
        if (outcome.toggleFullscreen) window_->toggleFullscreen();
        redraw = redraw || outcome.redraw;
        any = SDL_PollEvent(&event) == 1;
    }
    if (redraw) window_->redraw();
    blinkCursor();
}

void SdlBackend::blinkCursor() {
    if (!picture_.cursor || cursorPhaseLit() == cursorLit_) return;
    cursorLit_ = !cursorLit_;
    window_->present(picture_, cursorLit_);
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
