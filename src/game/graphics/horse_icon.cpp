// The game's icon: horse 1 of the monochrome display in its first gallop
// position, lit on a square, and for the desktop in a dark outline on a clear one.
#include <algorithm>
#include <cmath>

#include "game/graphics/graphics.h"

namespace hoofbeat {

GraphicsImage horseFigure() {
    // A screen and pen of its own, so the game's picture and drawing state stay untouched.
    GraphicsScreen screen = makeGraphicsScreen('h');
    DrawState draw;
    const FigureLayout& layout = figureLayout('h');
    drawHorseFigure(screen, draw, layout, Stride::A, 1);
    const GraphicsImage capture = captureRect(screen, layout.strideCapture);
    // The box starts inside out, so the first lit pixel sets all four edges; right stays -1 if
    // none is lit.
    int left = capture.width, right = -1, top = capture.height, bottom = -1;
    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x)
            if (capture.pixels[static_cast<std::size_t>(y * capture.width + x)] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    GraphicsImage figure{right - left + 1, bottom - top + 1, {}};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            figure.pixels.push_back(capture.pixels[static_cast<std::size_t>(y * capture.width + x)]);
    return figure;
}

std::vector<std::uint8_t> horseIcon(int size) {
    const GraphicsImage figure = horseFigure();
    // Clamped before multiplying, since a size of -3 squared would otherwise ask for 9 pixels.
    std::vector<std::uint8_t> icon(static_cast<std::size_t>(std::max(size, 0) * std::max(size, 0)), 0);
    if (figure.width == 0 || size <= 0) return icon;
    // Both sides are measured in pixel widths: 20 rows count as about 31.
    const double across = figure.width, down = figure.height * monoPixelHeight;
    // Each figure pixel covers at least one icon pixel, so that no stroke breaks.
    const double scale = (size - 2) / std::max(across, down);
    // The longer side spans size - 2, which leaves a margin of one pixel at each end; the shorter
    // side is centred.
    const int offsetX = static_cast<int>(std::lround((size - across * scale) / 2));
    const int offsetY = static_cast<int>(std::lround((size - down * scale) / 2));
    for (int y = 0; y < figure.height; ++y)
        for (int x = 0; x < figure.width; ++x) {
            if (figure.pixels[static_cast<std::size_t>(y * figure.width + x)] == 0) continue;
            const int x0 = offsetX + static_cast<int>(x * scale);
            // The end is computed as the next pixel's start, so enlarged pixels meet without gaps:
            // at scale 1.5, x = 1 covers offsets 1 and 2, and x = 2 covers 3. When shrinking, the
            // minimum of one pixel makes neighbours overlap instead.
            const int x1 = std::max(x0 + 1, offsetX + static_cast<int>((x + 1) * scale));
            const int y0 = offsetY + static_cast<int>(y * monoPixelHeight * scale);
            const int y1 = std::max(y0 + 1, offsetY + static_cast<int>((y + 1) * monoPixelHeight * scale));
            // Clipped to the icon, because at tiny sizes the offset and the one-pixel minimum can
            // reach past its edge.
            for (int iy = std::max(0, y0); iy < std::min(size, y1); ++iy)
                for (int ix = std::max(0, x0); ix < std::min(size, x1); ++ix)
                    icon[static_cast<std::size_t>(iy * size + ix)] = 1;
        }
    return icon;
}

// Size 48 gives 1.5, rounded to 2; size 8 gives 0.25, rounded to 0 and raised to 1.
int iconOutlineWidth(int size) { return std::max(1, static_cast<int>(std::lround(size / 32.0))); }

std::vector<IconPixel> outlinedHorseIcon(int size) {
    const int width = iconOutlineWidth(size);
    // Room for the outline on both sides: size 48 has width 2 and leaves 44 for the figure.
    // Nothing is drawn when no room is left.
    const int inner = size - 2 * width;
    std::vector<IconPixel> icon(static_cast<std::size_t>(std::max(size, 0) * std::max(size, 0)), IconPixel::Clear);
    if (inner <= 0) return icon;
    const std::vector<std::uint8_t> lit = horseIcon(inner);
    auto at = [&](int x, int y) -> IconPixel& { return icon[static_cast<std::size_t>(y * size + x)]; };
    for (int y = 0; y < inner; ++y)
        for (int x = 0; x < inner; ++x) {
            if (lit[static_cast<std::size_t>(y * inner + x)] == 0) continue;
            at(x + width, y + width) = IconPixel::Figure;
            // The square reaches width pixels to each side of the figure pixel, which sits at (x +
            // width, y + width). Its far corner is at most inner - 1 + 2 * width = size - 1, so it
            // stays inside the icon. Only clear pixels become outline, while a later figure pixel
            // may replace outline, so the scan order does not affect the result.
            for (int oy = y; oy <= y + 2 * width; ++oy)
                for (int ox = x; ox <= x + 2 * width; ++ox)
                    if (at(ox, oy) == IconPixel::Clear) at(ox, oy) = IconPixel::Outline;
        }
    return icon;
}

}  // namespace hoofbeat
