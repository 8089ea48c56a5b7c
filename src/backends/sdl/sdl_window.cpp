/*
 * Opens the game's window and draws the screen picture into it by one of two paths, settled at
 * opening: straight onto the window's surface, or through a texture and an SDL renderer. Both fit
 * a letterboxed box into the present size, have the shared scaler fill it and report the rectangle
 * that changed, and draw nothing when that is empty and no full redraw is due. Full screen is
 * SDL's own or, under X11 without a window manager, the window stretched by hand; covering_ tells
 * the way back which of the two to undo.
 */
#include "backends/sdl/sdl_window.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "backends/sdl/x11_display.h"

namespace hoofbeat {

namespace {

constexpr int stepWidth = 320;  // 4:3 steps; one 640x200 pixel is 2.4 times taller than wide
constexpr int stepHeight = 240;
constexpr int smallestSteps = 3;  // 960x720: the smallest whole step above the smallest window

// The largest 4:3 window in whole steps that the desktop holds.
void startingSize(int& width, int& height) {
    // Filled in beforehand with the smallest size, so that a failed query still gives three steps.
    SDL_Rect usable{0, 0, stepWidth * smallestSteps, stepHeight * smallestSteps};
    SDL_GetDisplayUsableBounds(0, &usable);
    // A usable area of 1920x1040 holds 6 steps across and 4 down, so 4 are taken: 1280x960. A
    // smaller desktop still gets three.
    const int steps = std::max(smallestSteps, std::min(usable.w / stepWidth, usable.h / stepHeight));
    width = stepWidth * steps;
    height = stepHeight * steps;
}

// A graphics card of the machine's own: a render node of the kernel's
// direct rendering. Without one, OpenGL would be a software renderer that
// costs far more memory and start-up time than SDL's own.
bool graphicsCardPresent() {
    std::error_code error;
    // With the error code, a missing directory gives an empty range instead of an exception, and
    // the answer is no.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(std::string& error) {
    // A player who names a renderer gets it.
    const bool renderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr || graphicsCardPresent();
    // The window's surface itself, not a texture of some renderer standing in for it.
    if (!renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int width = 0, height = 0;
    startingSize(width, height);
    SDL_Window* window = SDL_CreateWindow("HOOFBEAT", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, smallestWidth, smallestHeight);
    watchX11Window(window);
    if (!renderer) {
        // Asked for already here, so that a window that cannot be drawn on is reported at opening.
        // No SdlWindow owns the window yet, so each failure destroys it by hand.
        if (SDL_GetWindowSurface(window) == nullptr) {
            error = SDL_GetError();
            SDL_DestroyWindow(window);
            return nullptr;
        }
        // The null renderer is what later sends present() down the surface path.
        return std::unique_ptr<SdlWindow>(new SdlWindow(window, nullptr));
    }
    SDL_Renderer* made = SDL_CreateRenderer(window, -1, 0);
    if (made == nullptr) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, made));
}

SdlWindow::~SdlWindow() {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order. The window's surface is SDL's and goes with the window.
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void SdlWindow::present(const ScreenPicture& picture, bool cursorLit, bool again) {
    if (renderer_ == nullptr) {
        presentOnSurface(picture, cursorLit, again);
    } else {
        presentWithRenderer(picture, cursorLit, again);
    }
}

void SdlWindow::presentOnSurface(const ScreenPicture& picture, bool cursorLit, bool again) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one once the window's size changed
    if (surface == nullptr) return;
    // The size is compared too, since a new surface may lie at the old one's address. A new
    // surface holds nothing of the last picture, so all of it is drawn.
    if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        surface_ = surface;
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        again = true;
    }
    const PixelRect box = letterbox(surface->w, surface->h);
    if (box.width <= 0 || box.height <= 0) return;
    const PixelRect changed = scaler_.scale(picture, cursorLit, box.width, box.height);
    if (changed.width <= 0 && !again) return;
    // Wraps the scaler's pixels without copying them; the blit only reads them, and freeing this
    // surface leaves them alone.
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(scaler_.pixels().data()), box.width, box.height, 32,
        box.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (scaled == nullptr) return;
    if (again) {
        // Blackens the bars around the box, which the blit does not reach.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_Rect target{box.x, box.y, box.width, box.height};
        SDL_BlitSurface(scaled, nullptr, surface, &target);
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_Rect from{changed.x, changed.y, changed.width, changed.height};
        // The change is counted from the box's corner, the target from the window's: with the box
        // at x 100, a change at x 40 lands at 140. The blit writes the clipped rectangle back into
        // target, so just what was drawn is updated.
        SDL_Rect target{box.x + changed.x, box.y + changed.y, changed.width, changed.height};
        SDL_BlitSurface(scaled, &from, surface, &target);
        SDL_UpdateWindowSurfaceRects(window_, &target, 1);
    }
    SDL_FreeSurface(scaled);
}

void SdlWindow::presentWithRenderer(const ScreenPicture& picture, bool cursorLit, bool again) {
    int width = 0, height = 0;
    // The size in real pixels, which on a high-DPI display is larger than the window's size.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const PixelRect box = letterbox(width, height);
    if (box.width <= 0 || box.height <= 0) return;
    // The texture is kept at exactly the box's size, so that the copy to the window scales nothing
    // a second time.
    if (texture_ == nullptr || textureWidth_ != box.width || textureHeight_ != box.height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, box.width, box.height);
        if (texture_ == nullptr) return;
        textureWidth_ = box.width;
        textureHeight_ = box.height;
        again = true;
    }
    const PixelRect changed = scaler_.scale(picture, cursorLit, box.width, box.height);
    if (changed.width <= 0 && !again) return;
    if (changed.width > 0) {
        const SDL_Rect rect{changed.x, changed.y, changed.width, changed.height};
        // Starts at the first changed pixel but steps by whole box rows: in a box 960 wide, a
        // change at x 10, y 2 starts at pixel 1930, with 3840 bytes to a row.
        SDL_UpdateTexture(texture_, &rect,
                          scaler_.pixels().data() +
                              static_cast<std::size_t>(changed.y) * static_cast<std::size_t>(box.width) +
                              static_cast<std::size_t>(changed.x),
                          box.width * static_cast<int>(sizeof(std::uint32_t)));
    }
    // The whole frame is drawn even for a small change, because the back buffer's contents are not
    // kept after a present.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::toggleFullscreen() {
    // The desktop flag is several bits, one of them shared with plain full screen, so the whole
    // mask is compared.
    const bool full =
        covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (full) {
        leaveFullscreen();
    } else if (x11WithoutWindowManager(window_)) {
        coverDisplay();
    } else {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void SdlWindow::leaveFullscreen() {
    if (!covering_) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    covering_ = false;
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

// Without a window manager nothing answers SDL's request for full screen,
// which would still draw for the display's size: the window itself is made
// to cover its display, and is put back as it was.
void SdlWindow::coverDisplay() {
    SDL_Rect display{};
    // On failure covering_ stays false and the window is left as it was.
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
    // Saved before the window is moved and resized, as leaveFullscreen() restores from these
    // values.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    covering_ = true;
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
}

void SdlWindow::setIcon(const std::vector<std::uint32_t>& argb, int size) {
    // SDL would read size x size pixels whatever the vector holds, so a count that does not match
    // is turned away.
    if (size <= 0 || argb.size() != static_cast<std::size_t>(size * size)) return;
    // SDL only reads the pixels, but takes them as its surface's own.
    std::vector<std::uint32_t> pixels = argb;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), size, size, 32, size * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    // SDL keeps a copy of its own, so the surface and its pixels may go afterwards.
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlWindow::noteInTitle(std::string_view note) {
    // A string_view need not end in a null, which SDL's C strings need; hence the copy.
    SDL_SetWindowTitle(window_, ("HOOFBEAT - " + std::string(note)).c_str());
}

void SdlWindow::showError(std::string_view message) {
    leaveFullscreen();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "HOOFBEAT", std::string(message).c_str(), window_);
}

}  // namespace hoofbeat
