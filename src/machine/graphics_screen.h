#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace hoofbeat {

// A captured rectangle of pixels, one byte a pixel, 1 lit.
struct GraphicsImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, width*height
};

// The two-colour graphics screen, (0,0) at the top left, one byte a pixel.
struct GraphicsScreen {
    int width = 640, height = 200;      // 640x200 ("c") or 720x348 ("h")
    int cellWidth = 8, cellHeight = 8;  // text cells: 8x8 ("c"), 9x14 ("h"): 80 columns x 25 rows
    std::vector<std::uint8_t> pixels;   // width*height, 1 lit
};

// 'c' colour adapter, 'h' monochrome graphics adapter; anything else is 'c'.
GraphicsScreen makeGraphicsScreen(char displayType);
void clearGraphics(GraphicsScreen& screen);

bool pixelAt(const GraphicsScreen& screen, int x, int y);       // false outside
void setPixel(GraphicsScreen& screen, int x, int y, bool lit);  // clipped

// Lights both end points and a connected run of pixels between; clipped.
void drawLine(GraphicsScreen& screen, int x0, int y0, int x1, int y1);

// The rectangle with corners (x0,y0) and (x1,y1), both included; pixels
// outside the screen read unlit. A rectangle wider or taller than
// kMaxImageSide gives an empty image.
constexpr int kMaxImageSide = 4096;
GraphicsImage captureImage(const GraphicsScreen& screen, int x0, int y0, int x1, int y1);

// Writes every pixel of the image, lit or not, with its top left at (x,y);
// clipped. An image whose pixel count does not match its size is ignored.
void putImage(GraphicsScreen& screen, const GraphicsImage& image, int x, int y);

// Replaces the pixels of the 1-based text cell (row 1..25, column 1..80)
// with the glyph of code page 437 character ch. In 9-pixel-wide cells the
// 9th column is blank, except for 0xC0..0xDF which repeat the 8th, as VGA
// does, so that line-drawing characters join.
void drawTextCell(GraphicsScreen& screen, int row, int column, unsigned char ch);

// Binary PBM (P4); a set bit is a lit pixel.
void writePbm(const GraphicsScreen& screen, std::ostream& out);

}  // namespace hoofbeat
