#pragma once
// The speaker through SDL's audio alone, for a program without a window;
// this header keeps SDL to the files of this folder.
#include <memory>
#include <string>

#include "host/sound/sound_device.h"

namespace hoofbeat {

// Initialises only SDL's audio part, leaving the program's signals to the
// program. Nothing, and why, when no sound device opens. The device is open
// only while something sounds (SdlAudio), given rest() now and then.
std::unique_ptr<SoundDevice> openSdlSoundDevice(std::string& silentReason);

}  // namespace hoofbeat
