// The game's icon: horse 1 of the monochrome display in its first gallop
// position, on a black square.
#include <algorithm>
#include <cmath>

#include "graphics/graphics.h"

namespace hoofbeat {

namespace {

// A monochrome display pixel is this many times taller than wide on a 4:3 screen.
constexpr double monoPixelHeight = (720.0 / 348.0) / (4.0 / 3.0);

}  // namespace

std::vector<std::uint8_t> horseIcon(int size) {
    GraphicsScreen screen = makeGraphicsScreen('h');
    DrawState draw;
    const FigureLayout& layout = figureLayout('h');
    drawHorseFigure(screen, draw, layout, Stride::A, 1);
    const GraphicsImage figure = captureRect(screen, layout.strideCapture);
    // The figure's lit extent, so that the horse fills the square.
    int left = figure.width, right = -1, top = figure.height, bottom = -1;
    for (int y = 0; y < figure.height; ++y)
        for (int x = 0; x < figure.width; ++x)
            if (figure.pixels[static_cast<std::size_t>(y * figure.width + x)] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    std::vector<std::uint8_t> icon(static_cast<std::size_t>(size * size), 0);
    if (right < 0 || size <= 0) return icon;
    const double across = right - left + 1, down = (bottom - top + 1) * monoPixelHeight;
    // Each figure pixel covers at least one icon pixel, so that no stroke breaks.
    const double scale = (size - 2) / std::max(across, down);
    const int offsetX = static_cast<int>(std::lround((size - across * scale) / 2));
    const int offsetY = static_cast<int>(std::lround((size - down * scale) / 2));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (figure.pixels[static_cast<std::size_t>(y * figure.width + x)] == 0) continue;
            const int x0 = offsetX + static_cast<int>((x - left) * scale);
            const int x1 = std::max(x0 + 1, offsetX + static_cast<int>((x - left + 1) * scale));
            const int y0 = offsetY + static_cast<int>((y - top) * monoPixelHeight * scale);
            const int y1 = std::max(y0 + 1, offsetY + static_cast<int>((y - top + 1) * monoPixelHeight * scale));
            for (int iy = std::max(0, y0); iy < std::min(size, y1); ++iy)
                for (int ix = std::max(0, x0); ix < std::min(size, x1); ++ix)
                    icon[static_cast<std::size_t>(iy * size + ix)] = 1;
        }
    return icon;
}

}  // namespace hoofbeat
