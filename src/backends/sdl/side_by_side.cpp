/*
 * Places the panel by trying the right side, then the left, and only then moving the game's
 * window, with the pair centred across the usable area.
 */
#include "backends/sdl/side_by_side.h"

#include <algorithm>

namespace hoofbeat {

std::optional<SideBySide> sideBySide(const SDL_Rect& usable, const SDL_Rect& game, int panelWidth, int panelHeight,
                                     int gap) {
    // With a game 960 wide, a gap of 20 and a panel of 400 this is 1380; in 1920 usable pixels, a
    // game at x 700 gets its panel at 280, on the left.
    const int together = game.w + gap + panelWidth;
    if (together > usable.w) return std::nullopt;
    SideBySide placed{game, {0, 0, panelWidth, panelHeight}};
    const int right = usable.x + usable.w;
    if (game.x >= usable.x && game.x + together <= right) {
        placed.panel.x = game.x + game.w + gap;
    } else if (game.x - gap - panelWidth >= usable.x && game.x + game.w <= right) {
        placed.panel.x = game.x - gap - panelWidth;
    } else {
        placed.game.x = usable.x + (usable.w - together) / 2;
        placed.panel.x = placed.game.x + game.w + gap;
    }
    // Level with the game's top, as far as the panel fits below it.
    placed.panel.y = std::max(usable.y, std::min(game.y, usable.y + usable.h - panelHeight));
    return placed;
}

}  // namespace hoofbeat
