#include "backends/sdl/party_window.h"

#include <algorithm>

#include "backends/sdl/side_by_side.h"
#include "machine/font.h"

namespace hoofbeat {

namespace {

constexpr int panelWidth = 560, panelHeight = 860;
constexpr int largestModule = 8;  // pixels
constexpr int margin = 24;
constexpr int quietModules = 4;
constexpr int textScale = 2;  // the 8x14 cells at twice their size
constexpr int windowGap = 16;

void fill(SDL_Surface* surface, int x, int y, int w, int h, Uint32 colour) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(surface, &r, colour);
}

// A line in the PC's own 8x14 characters; the rest of a long line is cut.
void writeText(SDL_Surface* surface, int x, int y, const std::string& text, Uint32 ink) {
    const FontGlyphs& font = fontGlyphs(FontKind::Cell8x14);
    for (unsigned char c : text) {
        if (x + 8 * textScale > surface->w) break;
        for (int row = 0; row < font.height; ++row) {
            const unsigned char bits = font.rows[static_cast<std::size_t>(c) * static_cast<std::size_t>(font.height) +
                                                 static_cast<std::size_t>(row)];
            for (int bit = 0; bit < 8; ++bit)
                if ((bits >> (7 - bit)) & 1)
                    fill(surface, x + bit * textScale, y + row * textScale, textScale, textScale, ink);
        }
        x += 8 * textScale;
    }
}

// Where the panel goes beside the game's window, the game's moved over if
// need be: left to itself, a desktop without a window manager puts the two
// over each other. Left to the desktop where they do not fit side by side.
void placeBeside(SDL_Window* game, int& x, int& y) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(game), &usable) != 0) return;
    if ((SDL_GetWindowFlags(game) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;  // none without a window manager
    if (SDL_GetWindowBordersSize(game, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    SDL_Rect frame;
    SDL_GetWindowPosition(game, &frame.x, &frame.y);
    SDL_GetWindowSize(game, &frame.w, &frame.h);
    frame = {frame.x - left, frame.y - top, frame.w + left + right, frame.h + top + bottom};
    const std::optional<SideBySide> placed =
        sideBySide(usable, frame, panelWidth + left + right, panelHeight + top + bottom, windowGap);
    if (!placed) return;
    if (placed->game.x != frame.x) SDL_SetWindowPosition(game, placed->game.x + left, placed->game.y + top);
    x = placed->panel.x + left;
    y = placed->panel.y + top;
}

}  // namespace

std::unique_ptr<PartyWindow> PartyWindow::open(const SdlParty& party, SDL_Window* game, std::string& error) {
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
    placeBeside(game, x, y);
    SDL_Window* window = SDL_CreateWindow("HOOFBEAT party", x, y, panelWidth, panelHeight, 0);
    if (window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<PartyWindow> made(new PartyWindow(window));
    made->draw(party);
    return made;
}

PartyWindow::~PartyWindow() { SDL_DestroyWindow(window_); }

void PartyWindow::show() {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

void PartyWindow::hide() { SDL_HideWindow(window_); }

void PartyWindow::draw(const SdlParty& party) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const Uint32 paper = SDL_MapRGB(surface->format, 255, 255, 255);
    const Uint32 ink = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_FillRect(surface, nullptr, paper);
    const int lineHeight = 14 * textScale + 4;
    int y = margin;
    writeText(surface, margin, y, "Each player opens on a phone:", ink);
    y += lineHeight;
    // The address in pieces that fit, so that it can be typed as well as scanned.
    const int perLine = (panelWidth - 2 * margin) / (8 * textScale);
    for (std::size_t at = 0; at < party.address.size(); at += static_cast<std::size_t>(perLine)) {
        writeText(surface, margin, y, party.address.substr(at, static_cast<std::size_t>(perLine)), ink);
        y += lineHeight;
    }
    if (party.codeSize > 0) {
        const int modules = party.codeSize + 2 * quietModules;
        const int scale = std::clamp((panelWidth - 2 * margin) / modules, 1, largestModule);
        const int left = (panelWidth - modules * scale) / 2;
        const int top = y + 8;
        for (int my = 0; my < party.codeSize; ++my)
            for (int mx = 0; mx < party.codeSize; ++mx)
                if (party.code[static_cast<std::size_t>(my * party.codeSize + mx)])
                    fill(surface, left + (mx + quietModules) * scale, top + (my + quietModules) * scale, scale, scale,
                         ink);
        y = top + modules * scale + 8;
    }
    for (const std::string& line : party.places()) {
        if (y + lineHeight > panelHeight) break;
        writeText(surface, margin, y, line, ink);
        y += lineHeight;
    }
    SDL_UpdateWindowSurface(window_);
}

}  // namespace hoofbeat
