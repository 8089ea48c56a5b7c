/*
 * Draws on and reads from a two-colour raster kept row by row, one byte a pixel. Points and lines
 * test each pixel with inside(), while images and text cells clip a whole rectangle once with
 * clipRun and then move pixels without further tests. Both routes first require that the buffer
 * matches the stated width and height, so a mismatched screen is left alone and reads as unlit.
 * Line and image arithmetic runs in 64 bits, so corner coordinates anywhere in the int range do
 * not overflow.
 */
#include "machine/graphics_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "machine/font.h"

namespace hoofbeat {
namespace {

constexpr int kTextRows = 25;
constexpr int kTextColumns = 80;
constexpr int kGlyphWidth = 8;
constexpr unsigned char kFirstJoiningGlyph = 0xC0;  // VGA repeats the 8th column of 0xC0..0xDF
constexpr unsigned char kLastJoiningGlyph = 0xDF;

// A screen record whose pixel buffer does not match its size has no pixels.
bool hasPixels(const GraphicsScreen& screen) {
    // The signs are tested first because the casts wrap: a width and height of -1 each would
    // multiply to 1 and match a one-pixel buffer.
    return screen.width >= 0 && screen.height >= 0 &&
           screen.pixels.size() == static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height);
}

bool inside(const GraphicsScreen& screen, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < screen.width && y < screen.height && hasPixels(screen);
}

// The part [first, last) of a run of `length` pixels starting at `start`
// that lies on [0, size); empty when first >= last.
struct Span {
    std::int64_t first;
    std::int64_t last;
};
Span clipRun(std::int64_t start, std::int64_t length, std::int64_t size) {
    // A run of 8 starting at -3 on a size of 640 gives [3, 8), one starting at 636 gives [0, 4),
    // and one starting at 700 gives [0, -60), which is empty. The results count from the run's
    // start, not from the screen edge.
    return {std::max<std::int64_t>(0, -start), std::min<std::int64_t>(length, size - start)};
}

// Does no checking: the point must be on a screen that has its pixels. On a 640-wide screen (5,2)
// is index 1285.
std::size_t indexOf(const GraphicsScreen& screen, std::int64_t x, std::int64_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) + static_cast<std::size_t>(x);
}

void lightIfInside(GraphicsScreen& screen, std::int64_t x, std::int64_t y) {
    if (inside(screen, x, y)) screen.pixels[indexOf(screen, x, y)] = 1;
}

// Whole-pixel offset along the minor axis after `step` of `steps` major
// steps: step * run / steps rounded, halves away from the start point.
std::uint64_t minorOffset(std::uint64_t step, std::uint64_t steps, std::uint64_t run) {
    // Zero steps means both end points coincide; the single pixel has no offset and the division
    // below must not run.
    if (steps == 0) return 0;
    const std::uint64_t product = step * run;  // below 2^64: both factors are below 2^32
    const std::uint64_t remainder = product % steps;
    // For step 1 of 2 with a run of 1 the quotient is 0 and the remainder 1, so the half rounds up
    // to 1. Doubling the remainder cannot overflow, as it is below steps.
    return product / steps + (2 * remainder >= steps ? 1 : 0);
}

}  // namespace

GraphicsScreen makeGraphicsScreen(char displayType) {
    GraphicsScreen screen;
    // Any other letter keeps the sizes that GraphicsScreen starts with.
    if (displayType == 'h') {
        screen.width = 720;
        screen.height = 348;
        screen.cellWidth = 9;
        screen.cellHeight = 14;
    }
    // A new screen has an empty pixel vector, so this call also allocates it; it must follow the
    // choice of size.
    clearGraphics(screen);
    return screen;
}

void clearGraphics(GraphicsScreen& screen) {
    // Sizes the buffer as well as darkening it, which restores the match that hasPixels asks for
    // after a change of width or height.
    screen.pixels.assign(static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height), 0);
}

bool pixelAt(const GraphicsScreen& screen, int x, int y) {
    return inside(screen, x, y) && screen.pixels[indexOf(screen, x, y)] != 0;
}

void setPixel(GraphicsScreen& screen, int x, int y, bool lit) {
    if (inside(screen, x, y)) screen.pixels[indexOf(screen, x, y)] = lit ? 1 : 0;
}

// Steps one pixel at a time along the longer axis and places each pixel of
// the shorter axis by exact integer rounding. Only the steps whose long-axis
// coordinate is on the screen are visited, so a line of any length costs at
// most one screen width.
void drawLine(GraphicsScreen& screen, int x0, int y0, int x1, int y1) {
    // Widened before subtracting, since the distance between two ints may not fit in an int.
    const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
    // Taking the longer axis as major keeps the minor coordinate from moving more than one pixel a
    // step, so the line has no gaps. Ties go to x.
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t majorStart = alongX ? x0 : y0;
    const std::int64_t minorStart = alongX ? y0 : x0;
    const std::int64_t majorDelta = alongX ? dx : dy;
    const std::int64_t minorDelta = alongX ? dy : dx;
    const std::int64_t majorSize = alongX ? screen.width : screen.height;
    const std::int64_t majorSign = majorDelta < 0 ? -1 : 1;
    const std::int64_t minorSign = minorDelta < 0 ? -1 : 1;
    const std::int64_t steps = std::llabs(majorDelta);

    // These solve 0 <= majorStart + majorSign * step < majorSize for step. A line from x = -100 to
    // 700 on 640 columns visits steps 100 to 739 out of 800; drawn the other way it visits 61 to
    // 700.
    const std::int64_t firstOnScreen = majorSign > 0 ? -majorStart : majorStart - (majorSize - 1);
    const std::int64_t lastOnScreen = majorSign > 0 ? majorSize - 1 - majorStart : majorStart;
    const std::int64_t first = std::max<std::int64_t>(firstOnScreen, 0);
    const std::int64_t last = std::min<std::int64_t>(lastOnScreen, steps);
    for (std::int64_t step = first; step <= last; ++step) {
        // Counted from the true start point and over the full length, so clipping does not shift
        // the pixels that remain. The distance is passed without its sign, which makes rounding
        // the same in both directions.
        const auto offset =
            static_cast<std::int64_t>(minorOffset(static_cast<std::uint64_t>(step), static_cast<std::uint64_t>(steps),
                                                  static_cast<std::uint64_t>(std::llabs(minorDelta))));
        const std::int64_t major = majorStart + majorSign * step;
        const std::int64_t minor = minorStart + minorSign * offset;
        // Only the major coordinate is known to be on the screen here; the minor one can still
        // miss it, hence the test for each pixel.
        if (alongX)
            lightIfInside(screen, major, minor);
        else
            lightIfInside(screen, minor, major);
    }
}

// Both copy a clipped row at a time: a race puts thousands of images.
GraphicsImage captureImage(const GraphicsScreen& screen, int x0, int y0, int x1, int y1) {
    const std::int64_t left = std::min(x0, x1);
    const std::int64_t top = std::min(y0, y1);
    // One is added because both corners belong to the rectangle.
    const std::int64_t width = static_cast<std::int64_t>(std::max(x0, x1)) - left + 1;
    const std::int64_t height = static_cast<std::int64_t>(std::max(y0, y1)) - top + 1;
    GraphicsImage image;
    // Returning before the allocation bounds an image to 4096 * 4096 bytes.
    if (width > kMaxImageSide || height > kMaxImageSide) return image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // The copy below touches only what lies on the screen; this fill is what makes the rest read
    // unlit.
    image.pixels.assign(static_cast<std::size_t>(width * height), 0);
    if (!hasPixels(screen)) return image;
    const Span rows = clipRun(top, height, screen.height);
    const Span columns = clipRun(left, width, screen.width);
    // The column test stops a rectangle wholly to one side from copying a range of negative
    // length.
    for (std::int64_t row = rows.first; row < rows.last && columns.first < columns.last; ++row) {
        const auto from =
            screen.pixels.begin() + static_cast<std::ptrdiff_t>(indexOf(screen, left + columns.first, top + row));
        // Capturing x from -2 to 5 gives a width of 8 and columns [2, 8): six pixels go from
        // screen column 0 to image column 2.
        std::copy(from, from + (columns.last - columns.first),
                  image.pixels.begin() + static_cast<std::ptrdiff_t>(row * width + columns.first));
    }
    return image;
}

void putImage(GraphicsScreen& screen, const GraphicsImage& image, int x, int y) {
    if (image.width < 0 || image.height < 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) ||
        !hasPixels(screen))
        return;
    // The spans count within the image, so the same row and column offsets select the source and,
    // added to x and y, the target.
    const Span rows = clipRun(y, image.height, screen.height);
    const Span columns = clipRun(x, image.width, screen.width);
    for (std::int64_t row = rows.first; row < rows.last && columns.first < columns.last; ++row) {
        const auto from = image.pixels.begin() + static_cast<std::ptrdiff_t>(row * image.width + columns.first);
        std::copy(from, from + (columns.last - columns.first),
                  screen.pixels.begin() + static_cast<std::ptrdiff_t>(indexOf(screen, x + columns.first, y + row)));
    }
}

void drawTextCell(GraphicsScreen& screen, int row, int column, unsigned char ch) {
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
    const FontGlyphs& font = fontGlyphs(screen.cellHeight >= 14 ? FontKind::Cell8x14 : FontKind::Cell8x8);
    // Glyphs lie one after another, so with 14-byte glyphs character 65 starts at byte 910.
    const std::uint8_t* glyph = font.rows + static_cast<std::size_t>(ch) * static_cast<std::size_t>(font.height);
    const bool joins = ch >= kFirstJoiningGlyph && ch <= kLastJoiningGlyph;
    if (!hasPixels(screen)) return;
    const int left = (column - 1) * screen.cellWidth;
    const int top = (row - 1) * screen.cellHeight;
    // Clipped once per cell: the monochrome screen's last text row is two
    // pixel rows short.
    const Span rows = clipRun(top, screen.cellHeight, screen.height);
    const Span columns = clipRun(left, screen.cellWidth, screen.width);
    for (std::int64_t y = rows.first; y < rows.last; ++y) {
        // Cell rows below the glyph's own height are written blank.
        const unsigned bits = y < font.height ? glyph[y] : 0u;
        std::uint8_t* out = screen.pixels.data() + indexOf(screen, left, top + y);
        for (std::int64_t x = columns.first; x < columns.last; ++x) {
            // Column 8 is the ninth; joining characters read the glyph's column 7 again there.
            const std::int64_t glyphColumn = (x == kGlyphWidth && joins) ? kGlyphWidth - 1 : x;
            // The width test must come first, or the shift count would go negative in the ninth
            // column.
            out[x] = glyphColumn < kGlyphWidth && ((bits >> (kGlyphWidth - 1 - glyphColumn)) & 1u) != 0 ? 1 : 0;
        }
    }
}

void writePbm(const GraphicsScreen& screen, std::ostream& out) {
    out << "P4\n" << screen.width << ' ' << screen.height << '\n';
    for (int y = 0; y < screen.height; ++y) {
        // A width that is not a multiple of 8 ends each row in a padded byte: pixelAt is false
        // past the right edge, so the spare bits stay 0.
        for (int byteStart = 0; byteStart < screen.width; byteStart += 8) {
            unsigned byte = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (pixelAt(screen, byteStart + bit, y)) byte |= 0x80u >> bit;
            out.put(static_cast<char>(byte));
        }
    }
}

}  // namespace hoofbeat
