#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/draw_macro.h"
#include "machine/graphics_screen.h"

namespace hoofbeat {

// The 17 images captured during the title and put during every race.
struct HorseImages {
    GraphicsImage blank;
    std::array<GraphicsImage, 8> strideA{};
    std::array<GraphicsImage, 8> strideB{};
};

// The two gallop positions of a horse figure.
enum class Stride { A, B };

// A rectangle of the graphics screen, both corners included.
struct CornerRect {
    int x0, y0, x1, y1;
};

// Where the figures are drawn, captured and erased, and where the title puts
// them, for one display type.
struct FigureLayout {
    std::string_view scale;  // the figure's first draw string: scale and start point
    CornerRect strideCapture;
    CornerRect blankCapture;
    int eraseX, eraseY;  // where the blank image is put to wipe a drawn figure
    int rowStep;         // of the title columns
    int secondColumnX;   // of the title's column of second positions
};

GraphicsImage captureRect(const GraphicsScreen& screen, const CornerRect& rect);

// 'c' is the colour adapter; every other display type is the monochrome one.
const FigureLayout& figureLayout(char displayType);

// Draws horse number (1 to 8) in the given gallop position at the capture
// area, lit over whatever the screen holds.
void drawHorseFigure(GraphicsScreen& screen, DrawState& draw, const FigureLayout& layout, Stride stride, int number);

// Draws the figure, captures it, and wipes the capture area again with blank,
// so that the area never holds two figures.
GraphicsImage makeStrideImage(GraphicsScreen& screen, DrawState& draw, const FigureLayout& layout,
                              const GraphicsImage& blank, Stride stride, int number);

// A monochrome display pixel is this many times taller than wide on a 4:3 screen.
inline constexpr double monoPixelHeight = (720.0 / 348.0) / (4.0 / 3.0);

// The game's horse figure, horse 1 of the monochrome display in its first
// gallop position, cut to its lit pixels.
GraphicsImage horseFigure();

// The figure as a square icon of size x size pixels, 1 lit.
std::vector<std::uint8_t> horseIcon(int size);

// What each pixel of the desktop's icon is: nothing (transparent), the dark
// outline round the figure, or the figure.
enum class IconPixel : std::uint8_t { Clear, Outline, Figure };
// The width of the outline at that size: a 32nd of the icon, at least a pixel.
int iconOutlineWidth(int size);
// The figure in its outline on a clear square of size x size pixels, so the
// white horse shows on a light desktop as on a dark one.
std::vector<IconPixel> outlinedHorseIcon(int size);

}  // namespace hoofbeat
