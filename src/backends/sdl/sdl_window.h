#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/picture/picture_scaler.h"
#include "host/picture/screen_picture.h"

namespace hoofbeat {

// The one window "HOOFBEAT": the screen picture scaled sharp and smooth to a
// 4:3 box (PictureScaler), letterboxed in whatever shape the window has.
// Without a graphics card the scaled pixels go straight to the window's own
// surface, only where they changed: the cheapest way for a picture this
// size. With one, or when the player names a renderer, they go through an
// SDL renderer and its texture.
class SdlWindow {
public:
    // The smallest window: the monochrome display's 720 pixels across at 4:3,
    // so that no pixel column of any screen is lost.
    static constexpr int smallestWidth = 720;
    static constexpr int smallestHeight = 540;

    // SDL's video part is initialised. Nothing, and why, when no window can open.
    static std::unique_ptr<SdlWindow> open(std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows the picture, its cursor lit or not; nothing is drawn when the
    // window would look as it does, unless `again` (its picture was lost).
    void present(const ScreenPicture& picture, bool cursorLit, bool again = false);
    void toggleFullscreen();
    void setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }
    Uint32 id() const { return SDL_GetWindowID(window_); }
    void raise() { SDL_RaiseWindow(window_); }
    SDL_Window* sdlWindow() const { return window_; }
    // The window's icon: size x size pixels, each 0xAARRGGBB.
    void setIcon(const std::vector<std::uint32_t>& argb, int size);
    // "HOOFBEAT - " and the note after the name.
    void noteInTitle(std::string_view note);
    // A message box over the window (out of full screen, so that it is seen).
    void showError(std::string_view message);

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    void presentOnSurface(const ScreenPicture& picture, bool cursorLit, bool again);
    void presentWithRenderer(const ScreenPicture& picture, bool cursorLit, bool again);
    void leaveFullscreen();
    void coverDisplay();

    SDL_Window* window_;
    SDL_Renderer* renderer_;          // none: the window's surface is drawn on
    SDL_Surface* surface_ = nullptr;  // the window's surface as last drawn on
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    SDL_Texture* texture_ = nullptr;  // the box, at the window's pixels
    int textureWidth_ = 0, textureHeight_ = 0;
    PictureScaler scaler_;
    bool covering_ = false;  // full screen made by hand, without a window manager
    SDL_Rect windowed_{};    // where the window was before it covered the display
};

}  // namespace hoofbeat
