#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/screen_picture.h"

namespace hoofbeat {

// The one window "HOOFBEAT": the screen picture scaled with nearest-neighbour
// sampling to a 4:3 picture, letterboxed in whatever shape the window has.
class SdlWindow {
public:
    // SDL's video part is initialised. Nothing, and why, when no window can open.
    static std::unique_ptr<SdlWindow> open(std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows the picture, its cursor lit or not.
    void present(const ScreenPicture& picture, bool cursorLit);
    // Draws the picture last shown again, fitted to the window's size now.
    void redraw();
    void toggleFullscreen();
    // A message box over the window (out of full screen, so that it is seen).
    void showError(std::string_view message);

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    std::vector<std::uint32_t> pixels_;  // ARGB, reused from frame to frame
};

}  // namespace hoofbeat
