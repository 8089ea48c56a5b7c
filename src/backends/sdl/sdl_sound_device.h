#pragma once
// The speaker through SDL's audio alone, for a program without a window;
// this header keeps SDL to the files of this folder.
#include <memory>

#include "host/sound/sound_device.h"

namespace hoofbeat {

// Initialises only SDL's audio part, leaving the program's signals to the
// program. Nothing when no sound device opens.
std::unique_ptr<SoundDevice> openSdlSoundDevice();

}  // namespace hoofbeat
