// The party's panel beside the game's window, both within the display.
#include <gtest/gtest.h>

#include "backends/sdl/side_by_side.h"

namespace hoofbeat {
namespace {

TEST(SideBySide, ThePanelGoesWhereThereIsRoomAndTheGameMovesOnlyWhenThereIsNone) {
    const SDL_Rect usable{0, 30, 1920, 1050};  // below a panel of the desktop's along the top
    const struct {
        const char* what;
        SDL_Rect game;
        int gameX, panelX, panelY;
    } cases[] = {
        {"room on the right", {100, 90, 960, 720}, 100, 1076, 90},
        {"room on the left only", {900, 90, 960, 720}, 900, 324, 90},
        {"room on neither side: the game moves", {480, 180, 960, 720}, 192, 1168, 180},
        {"a game above the usable top: the panel below it", {100, 0, 960, 720}, 100, 1076, 30},
        {"a game low on the display: the panel as high as it must", {100, 400, 960, 540}, 100, 1076, 220},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<SideBySide> placed = sideBySide(usable, c.game, 560, 860, 16);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->game.x, c.gameX);
        EXPECT_EQ(placed->game.y, c.game.y);
        EXPECT_EQ(placed->panel.x, c.panelX);
        EXPECT_EQ(placed->panel.y, c.panelY);
        EXPECT_EQ(placed->panel.w, 560);
        // Apart, and both within the display's width.
        const bool apart = placed->panel.x >= placed->game.x + placed->game.w ||
                           placed->panel.x + placed->panel.w <= placed->game.x;
        EXPECT_TRUE(apart);
        EXPECT_GE(std::min(placed->game.x, placed->panel.x), usable.x);
        EXPECT_LE(std::max(placed->game.x + placed->game.w, placed->panel.x + placed->panel.w), usable.x + usable.w);
    }
    // A display too narrow for both is left to the desktop.
    EXPECT_FALSE(sideBySide({0, 0, 1280, 1024}, {160, 152, 960, 720}, 560, 860, 16));
}

}  // namespace
}  // namespace hoofbeat
