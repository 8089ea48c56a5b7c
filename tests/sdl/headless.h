#pragma once
// The SDL machine on SDL's dummy video driver and its disk audio driver,
// which writes the sound stream to a file as it plays, in real time.
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "backends/sdl/sdl_backend.h"

namespace hoofbeat::test {

std::unique_ptr<SdlBackend> openHeadless(const std::filesystem::path& soundFile);
void push(SDL_Event event);
SDL_Event textInput(const char* utf8);

}  // namespace hoofbeat::test
