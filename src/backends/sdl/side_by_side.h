#pragma once
#include <SDL.h>

#include <optional>

namespace hoofbeat {

struct SideBySide {
    SDL_Rect game, panel;
};

// The game's window and a panel beside it, both frames within the display's
// usable area: the panel on the game's right where there is room, else on
// its left, else the game's window moved over to make room. Nothing where
// the two together are wider than the display.
std::optional<SideBySide> sideBySide(const SDL_Rect& usable, const SDL_Rect& game, int panelWidth, int panelHeight,
                                     int gap);

}  // namespace hoofbeat
