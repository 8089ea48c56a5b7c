#include "headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace hoofbeat::test {

std::unique_ptr<SdlBackend> openHeadless(const std::filesystem::path& soundFile) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", soundFile.c_str(), 1);
    // A buffer of 42.7 ms every 32 ms: a device that runs fast shows whether
    // the game's clock keeps to the stream rather than to the wall.
    setenv("SDL_DISKAUDIODELAY", "32", 1);
    // A message box must not find a real desktop and wait there for a click.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::open(error);
    if (!backend) ADD_FAILURE() << error;
    return backend;
}

void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

SDL_Event textInput(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

}  // namespace hoofbeat::test
