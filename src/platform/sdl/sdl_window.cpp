/*
 * Opens a resizable window and shows the game's picture in it through an SDL renderer. present
 * turns the picture's lit bytes into coloured pixels, loads them into a texture of the same size
 * and calls redraw, which scales that texture into the window. The texture is kept between calls,
 * so redraw can fit the last picture to a new window size by itself.
 */
#include "platform/sdl/sdl_window.h"

#include <algorithm>

namespace hoofbeat {

namespace {

constexpr int stepWidth = 320;  // 4:3 steps; one 640x200 pixel is 2.4 times taller than wide
constexpr int stepHeight = 240;
constexpr int smallestSteps = 2;  // 640x480
constexpr std::uint32_t opaque = 0xFF000000u;

// The largest 4:3 window in whole steps that the desktop holds: 1280x960 on
// a large desktop maps the colour display's pixels to whole window pixels,
// and no size from 960x720 up drops a column of the monochrome one.
void startingSize(int& width, int& height) {
    SDL_Rect usable{0, 0, stepWidth * smallestSteps, stepHeight * smallestSteps};
    SDL_GetDisplayUsableBounds(0, &usable);
    // The tighter side decides: 1920x1040 holds min(6, 4) = 4 steps, so 1280x960. A desktop under
    // 640x480 still gets two steps.
    const int steps = std::max(smallestSteps, std::min(usable.w / stepWidth, usable.h / stepHeight));
    width = stepWidth * steps;
    height = stepHeight * steps;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(std::string& error) {
    int width = 0, height = 0;
    startingSize(width, height);
    SDL_Window* window = SDL_CreateWindow("HOOFBEAT", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        // The message is taken before the window is destroyed, as later SDL calls may replace it.
        // No SdlWindow owns the window yet, so it is destroyed by hand.
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
}

// The texture goes first, since destroying the renderer frees its textures too.
SdlWindow::~SdlWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void SdlWindow::present(const ScreenPicture& picture, bool cursorLit) {
    if (picture.width <= 0 || picture.height <= 0) return;
    // The null test also means that a failed creation is tried again at the next picture, even one
    // of the same size.
    if (texture_ == nullptr || textureWidth_ != picture.width || textureHeight_ != picture.height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                     picture.height);
        if (texture_ == nullptr) return;
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        textureWidth_ = picture.width;
        textureHeight_ = picture.height;
    }
    const std::uint32_t ink = opaque | picture.ink;
    // lit must hold width * height bytes, row by row: the cursor loop and the upload both count on
    // that many pixels.
    pixels_.resize(picture.lit.size());
    std::transform(picture.lit.begin(), picture.lit.end(), pixels_.begin(),
                   [ink](std::uint8_t lit) { return lit != 0 ? ink : opaque; });
    if (cursorLit && picture.cursor) {
        const PixelRect& c = *picture.cursor;
        // Clipped to the picture: at width 640 a cursor at x 632, 16 wide, fills 632 to 639 and
        // does not run into the next row.
        for (int y = std::max(0, c.y); y < std::min(picture.height, c.y + c.height); ++y)
            for (int x = std::max(0, c.x); x < std::min(picture.width, c.x + c.width); ++x)
                pixels_[static_cast<std::size_t>(y * picture.width + x)] = ink;
    }
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), picture.width * static_cast<int>(sizeof(std::uint32_t)));
    redraw();
}

void SdlWindow::redraw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) {
        int width = 0, height = 0;
        // Measured in pixels, which can outnumber window units on a high-density display.
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        const PixelRect box = letterbox(width, height);
        const SDL_Rect target{box.x, box.y, box.width, box.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

void SdlWindow::toggleFullscreen() {
    // The desktop flag has more than one bit, so the masked value is compared with the whole flag.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw();
}

void SdlWindow::showError(std::string_view message) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "HOOFBEAT", std::string(message).c_str(), window_);
}

}  // namespace hoofbeat
