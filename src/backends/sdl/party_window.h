#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "backends/sdl/sdl_party.h"

namespace hoofbeat {

// A window of its own beside the game's, "HOOFBEAT party": the address, its
// QR code and the players' places, outside the game's pixels. Closing it
// hides it; Ctrl-P in the game's window shows it again.
class PartyWindow {
public:
    // Beside the game's window, where the display has room for both.
    static std::unique_ptr<PartyWindow> open(const SdlParty& party, SDL_Window* game, std::string& error);
    ~PartyWindow();
    PartyWindow(const PartyWindow&) = delete;
    PartyWindow& operator=(const PartyWindow&) = delete;

    Uint32 id() const { return SDL_GetWindowID(window_); }
    void show();
    void hide();
    void draw(const SdlParty& party);

private:
    explicit PartyWindow(SDL_Window* window) : window_(window) {}
    SDL_Window* window_;
};

}  // namespace hoofbeat
