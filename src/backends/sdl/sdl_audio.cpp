#include "backends/sdl/sdl_audio.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backends/sdl/quiet_standard_error.h"
#include "backends/sdl/sdl_sound_device.h"
#include "host/start/local_time.h"

namespace hoofbeat {

namespace {

// SDL's error names the last driver it tried, which tells a player little
// when none was asked for: then what was missing is said instead.
std::string noSoundReason() {
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool server = driver != nullptr && (std::strcmp(driver, "pulseaudio") == 0 ||
                                              std::strcmp(driver, "pipewire") == 0 || std::strcmp(driver, "jack") == 0);
    if (SDL_getenv("SDL_AUDIODRIVER") != nullptr) return SDL_GetError();
    if (server) return "the sound server refused it: " + std::string(SDL_GetError());
    return "no sound server is running, and no sound card could be opened";
}

}  // namespace

SdlAudio::SdlAudio() : speaker_(requestedRate), clock_(requestedRate, wallSeconds()) {
    {
        QuietStandardError quiet;
        audioReady_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!audioReady_) {
        silentReason_ = noSoundReason();
        return;
    }
    if (!openDevice()) {
        silentReason_ = noSoundReason();
        QuietStandardError quiet;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);  // nor its hot-plug watch, which would speak up later
        audioReady_ = false;
    }
}

SdlAudio::~SdlAudio() {
    closeDevice();
    if (audioReady_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = requestedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = requestedBufferSamples;
    wanted.callback = &SdlAudio::fill;
    wanted.userdata = this;
    // The new stream starts where the clock stands now, however long the device takes to open.
    const double wall = wallSeconds();
    const double time = now();
    SDL_AudioDeviceID device = 0;
    {
        QuietStandardError quiet;
        // Any other format or buffer size SDL converts to; only the rate is the device's.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (device == 0) return false;
    {
        std::lock_guard lock(mutex_);
        speaker_ = Speaker(spec_.freq);
        clock_ = AudioClock(spec_.freq, wall, time);
        device_ = device;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::closeDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // its thread has ended when this returns
    std::lock_guard lock(mutex_);
    device_ = 0;
    clock_.streamStopped(wallSeconds());
}

std::unique_ptr<SoundDevice> openSdlSoundDevice(std::string& silentReason) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        silentReason = noSoundReason();
        return nullptr;
    }
    std::atexit(SDL_Quit);
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->silentReason().empty()) {
        silentReason = audio->silentReason();
        return nullptr;
    }
    return audio;
}

double SdlAudio::now() {
    std::lock_guard lock(mutex_);
    return clock_.now(wallSeconds());
}

void SdlAudio::sound(const ScheduledNote& note) {
    if (!audioReady_ || note.note.hz <= 0 || note.note.sound <= 0) return;
    if (device_ == 0 && !openDevice()) return;
    std::lock_guard lock(mutex_);
    SpeakerNote placed{clock_.sampleAt(note.start), clock_.sampleAt(note.start + note.note.sound), note.note.hz};
    // A note placed at the clock's time may meet a buffer rendered since the
    // clock was read: it then starts late rather than losing its beginning.
    if (placed.start < speaker_.rendered()) {
        const std::int64_t late = speaker_.rendered() - placed.start;
        placed.start += late;
        placed.end += late;
    }
    speaker_.add(placed);
    soundEnds_ = std::max(soundEnds_, clock_.timeOfSample(placed.end));
}

void SdlAudio::rest() {
    if (device_ != 0 && now() >= soundEnds_ + idleSeconds) closeDevice();
}

double SdlAudio::bufferSeconds() const { return device_ == 0 ? 0.0 : static_cast<double>(spec_.samples) / spec_.freq; }

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    std::lock_guard lock(audio.mutex_);
    audio.speaker_.render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
    audio.clock_.rendered(audio.speaker_.rendered(), wallSeconds());
}

}  // namespace hoofbeat
