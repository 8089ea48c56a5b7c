#pragma once
#include <SDL.h>

#include <mutex>
#include <string>

#include "host/sound/audio_clock.h"
#include "host/sound/sound_device.h"
#include "host/sound/speaker.h"
#include "machine/music_queue.h"

namespace hoofbeat {

// The speaker on the default audio device, and the platform clock that its
// stream drives. The device is open only while there is sound to play: once
// the last note has sounded for idleSeconds it is closed (an idle game then
// costs nothing), and the next note opens it again; meanwhile the clock runs
// on with the system clock. Without an audio device nothing sounds and the
// clock runs in real time. Usable on its own: it needs only SDL's audio part.
class SdlAudio final : public SoundDevice {
public:
    static constexpr int requestedRate = 48000;
    // About 43 ms: the sound trails the picture by no more than that, and the
    // audio thread, which costs most of a race's CPU, wakes a quarter as
    // often as for a buffer of 11 ms.
    static constexpr int requestedBufferSamples = 2048;
    static constexpr double idleSeconds = 1.0;

    SdlAudio();  // initialises SDL's audio part and opens the device, or nothing sounds
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    double now() override;
    void sound(const ScheduledNote& note) override;
    // Closes the device when it has been idle long enough; call it now and then.
    void rest() override;
    // Why nothing sounds, when no device could be opened; empty otherwise.
    const std::string& silentReason() const { return silentReason_; }
    // How much sound one callback renders ahead: the device's buffer, in
    // seconds; 0 without a device.
    double bufferSeconds() const;

private:
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);
    // Opens the device with a fresh stream that starts at the clock's time now.
    bool openDevice();
    void closeDevice();

    std::mutex mutex_;  // the speaker and the clock, shared with the audio thread
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool audioReady_ = false;  // SDL's audio part is initialised
    std::string silentReason_;
    Speaker speaker_;
    AudioClock clock_;
    double soundEnds_ = 0;  // clock time when the last note placed has sounded
};

}  // namespace hoofbeat
