#pragma once
#include "machine/music_queue.h"

namespace hoofbeat {

// A sound device that plays the speaker's notes, and the platform clock
// that its stream keeps.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual double now() = 0;
    virtual void sound(const ScheduledNote& note) = 0;
    // Lets the device close once nothing has sounded for a while, so that a
    // game at rest costs nothing; called now and then, the next note opens
    // it again.
    virtual void rest() {}
};

}  // namespace hoofbeat
