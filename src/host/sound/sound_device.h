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
};

}  // namespace hoofbeat
