#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "platform/platform.h"
#include "platform/sdl/printer_file.h"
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

std::tm localNow(double* fractionOfSecond) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    if (fractionOfSecond != nullptr) {
        *fractionOfSecond =
            std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
        *fractionOfSecond = std::clamp(*fractionOfSecond, 0.0, 0.999999);
    }
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return local;
}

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

std::optional<unsigned char> SdlBackend::takeKey(const Platform&) {
    while (keys_.empty()) handleEvents(msUntilBlink());
    const unsigned char key = keys_.front();
    keys_.pop_front();
    return key;
}

void SdlBackend::show(const Platform& platform) {
    picture_ = pictureOf(platform);
    cursorLit_ = cursorPhaseLit();
    window_->present(picture_, cursorLit_);
    handleEvents(0);
}

void SdlBackend::sound(const ScheduledNote& note) { audio_->sound(note); }

double SdlBackend::timeOfDay() {
    double fraction = 0;
    const std::tm local = localNow(&fraction);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + std::min(local.tm_sec, 59) + fraction;
}

std::string SdlBackend::date() {
    const std::tm local = localNow(nullptr);
    char text[40];  // room for any int, though a date needs 10
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    return text;
}

bool SdlBackend::printLine(int, std::string_view text) { return appendPrinterLine(printerFile, text); }

bool SdlBackend::formFeed(int) { return appendFormFeed(printerFile); }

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

void changeToProgramFolder() {
    char* folder = SDL_GetBasePath();
    if (folder == nullptr) return;  // the game then asks where its files are
    std::error_code ignored;
    std::filesystem::current_path(folder, ignored);
    SDL_free(folder);
}

void failStart(std::string_view message) {
    std::cerr << message << '\n';
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "HOOFBEAT", std::string(message).c_str(), nullptr);
    std::exit(1);
}

}  // namespace hoofbeat
