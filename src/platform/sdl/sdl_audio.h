#pragma once
#include <SDL.h>

#include <mutex>

#include "host/audio_clock.h"
#include "host/sound_device.h"
#include "host/speaker.h"
#include "platform/music_queue.h"

namespace hoofbeat {

// The speaker on the default audio device, and the platform clock that its
// stream drives. Without an audio device nothing sounds and the clock runs in
// real time.
class SdlAudio final : public SoundDevice {
public:
    static constexpr int requestedRate = 48000;
    static constexpr int requestedBufferSamples = 512;  // about 11 ms

    SdlAudio();  // SDL's audio part is initialised, or nothing sounds
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    double now() override;
    void sound(const ScheduledNote& note) override;
    // How much sound one callback renders ahead: the device's buffer, in
    // seconds; 0 without a device.
    double bufferSeconds() const;

private:
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

    std::mutex mutex_;  // the speaker and the clock, shared with the audio thread
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    Speaker speaker_;
    AudioClock clock_;
};

}  // namespace hoofbeat
