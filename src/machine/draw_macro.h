#pragma once

#include <string_view>

#include "machine/graphics_screen.h"

namespace hoofbeat {

// Current point and scale of the figure drawing, kept from one string to the
// next. A scale of 4 draws relative moves at 1:1.
struct DrawState {
    int x = 0;
    int y = 0;
    int scale = 4;
};

// Runs a draw-macro string from the current point: "s" n, "m" x,y (absolute)
// and "m" +dx,dy / -dx,dy (relative, scaled), "u d l r e f g h" n (scaled),
// the prefixes "b" (move without drawing) and "n" (return afterwards).
// Letters are case-free and blanks are ignored; every other byte, including
// colour, angle and paint commands, is skipped. Lines are drawn lit.
void drawMacro(GraphicsScreen& screen, DrawState& state, std::string_view text);

}  // namespace hoofbeat
