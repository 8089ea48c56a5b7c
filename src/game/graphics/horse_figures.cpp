/*
 * Builds a numbered horse from relative pen strokes and turns the drawing into an image that can
 * be put elsewhere on the screen. The layout chosen by display type supplies the scale, start
 * point and capture area. Body strings and then one number string carry on from a shared
 * DrawState, so each starts where the one before it left the pen.
 */
#include <array>
#include <string_view>

#include "game/graphics/graphics.h"

namespace hoofbeat {
namespace {

constexpr FigureLayout colourLayout{"s4 bm 200,50", {189, 44, 237, 60}, {189, 44, 237, 60}, 188, 45, 20, 582};
// With both corners counted, a stride image here is 95 by 32 pixels and the blank 95 by 33, so a
// blank put at the same corner covers the whole image.
constexpr FigureLayout monoLayout{"s8 bm 200,50", {178, 39, 272, 70}, {178, 39, 272, 71}, 178, 40, 36, 616};

// Strings 1 and 5 of the body are the same in both positions; 2 to 4 move the legs.
constexpr std::array<std::string_view, 5> bodyA{
    " m+19,0  m+5,-4  m+1,0  m+1,-1  m+0,1  m+9,2  m-2,1  m-7,0  m-2,1",
    "m-1,1  m+0,1  m-2,2  m+10,5  bm-10,-5  m+0,3  m-5,3  bm+5,-6  m-18,0",
    "m-1,-1  m-2,+2  m-2,0  m-3,3  m+0,3  bm+6,-7  m+0,2  m-1,1  m+6,3",
    "bm-8,-5  m+0,-1  m-1,-1  m+0,-2  m-4,+4  bm+4,-4  m+1,0  m+2,-1",
    "bm +23,-3  m-4,0  bm+3,1  m-4,0  bm+3,1  m-4,0  bm-9,-4",
};
// Strings 3 and 4 differ from bodyA, yet together they still move the pen by (-3,-4). Both bodies
// therefore end at (+8,-5) from their start and the number lands in the same place; a changed leg
// must keep that sum.
constexpr std::array<std::string_view, 5> bodyB{
    bodyA[0],
    "m-1,1  m+0,1  m-2,2  m+10,5  bm-10,-5  m+15,3  bm-15,-3   m-18,0",
    "m-1,-1  m-2,+2  m-2,0  m-6,1  m-3,3  bm+12,-5  m-1,2  m-2,1  m-2,2",
    "bm+2,-4  m+0,-1  m-1,-1  m+0,-2  m-6,+2  bm+6,-2  m+1,0  m+2,-1",
    bodyA[4],
};

// The horse's number, drawn from the point the body leaves above its back.
constexpr std::array<std::string_view, 8> numbersA{
    "bm+2,0  m+0,4",
    " m+4,0  m+0,2  m-4,0  m+0,2  m+3,0",
    " m+4,0  m+0,2  m-4,0  bm+4,0  m+0,2  m-4,0",
    " m+0,2  m+4,0  bm+0,-2  m+0,4",
    " bm+4,0  m-4,0  m+0,2  m+4,0  m+0,2  m-4,0",
    " bm+4,0 m-4,0 m+0,2 m+4,0 m+0,2 m-4,0 m+0,-2",
    " m+4,0  m+0,4",
    "m+4,0 m+0,2 m-4,0 m+0,-2 bm+0,2 m+0,2 m+4,0 m+0,-2",
};
constexpr std::array<std::string_view, 8> numbersB{
    " bm+2,0  m+0,4 ",  // the same strokes as in the first position
    numbersA[1],
    numbersA[2],
    numbersA[3],
    numbersA[4],
    numbersA[5],
    numbersA[6],
    "m+4,0  m+0,2  m-4,0  m+0,-2 bm+0,2 m+0,2  m+4,0  m+0,-2",  // the same strokes again
};

}  // namespace

GraphicsImage captureRect(const GraphicsScreen& screen, const CornerRect& rect) {
    return captureImage(screen, rect.x0, rect.y0, rect.x1, rect.y1);
}

const FigureLayout& figureLayout(char displayType) { return displayType == 'c' ? colourLayout : monoLayout; }

void drawHorseFigure(GraphicsScreen& screen, DrawState& draw, const FigureLayout& layout, Stride stride, int number) {
    const auto& body = stride == Stride::A ? bodyA : bodyB;
    const auto& numbers = stride == Stride::A ? numbersA : numbersB;
    // Comes first because it sets the start point; number must be 1 to 8, as the index below is
    // unchecked.
    drawMacro(screen, draw, layout.scale);
    for (const std::string_view part : body) drawMacro(screen, draw, part);
    drawMacro(screen, draw, numbers[static_cast<std::size_t>(number - 1)]);
}

GraphicsImage makeStrideImage(GraphicsScreen& screen, DrawState& draw, const FigureLayout& layout,
                              const GraphicsImage& blank, Stride stride, int number) {
    drawHorseFigure(screen, draw, layout, stride, number);
    // Captured before the blank goes on, or the figure would be lost.
    GraphicsImage image = captureRect(screen, layout.strideCapture);
    putImage(screen, blank, layout.eraseX, layout.eraseY);
    return image;
}

}  // namespace hoofbeat
