/*
 * Checks a screen of lit and unlit pixels: its set-up by display type, then points, lines, image
 * copies, text cells and PBM output, above all at and beyond the edges. Tests build a screen, draw
 * on it and read it back through pixelAt, captureImage or the litPixels and litCount helpers.
 * Counts over the whole screen catch stray pixels that spot checks would miss. No screen is shared
 * between tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "machine/font.h"
#include "machine/graphics_screen.h"

namespace hoofbeat {
namespace {

struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

// Scans row by row from the top, so the points come out ordered by y and then x. It reads through
// pixelAt, so it relies on the same bounds rules as the tests themselves.
std::vector<Point> litPixels(const GraphicsScreen& screen) {
    std::vector<Point> lit;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (pixelAt(screen, x, y)) lit.push_back({x, y});
    return lit;
}

int litCount(const GraphicsScreen& screen) { return static_cast<int>(litPixels(screen).size()); }

TEST(GraphicsScreen, DisplayTypeSetsSizeAndCellsAndStartsCleared) {
    struct Case {
        char displayType;
        int width, height, cellWidth, cellHeight;
    };
    // The last two rows show the fallback: an unknown letter gets the sizes of 'c', and the match
    // is case-sensitive, so 'H' is not 'h'.
    const Case cases[] = {{'c', 640, 200, 8, 8}, {'h', 720, 348, 9, 14}, {'x', 640, 200, 8, 8}, {'H', 640, 200, 8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayType);
        const GraphicsScreen screen = makeGraphicsScreen(c.displayType);
        EXPECT_EQ(screen.width, c.width);
        EXPECT_EQ(screen.height, c.height);
        EXPECT_EQ(screen.cellWidth, c.cellWidth);
        EXPECT_EQ(screen.cellHeight, c.cellHeight);
        // The buffer holds one element per pixel and is not packed into bits: 640 x 200 gives
        // 128000 elements.
        ASSERT_EQ(screen.pixels.size(), static_cast<std::size_t>(c.width * c.height));
        EXPECT_EQ(litCount(screen), 0);
    }
}

TEST(GraphicsScreen, PixelsOutsideAreClippedAndReadUnlit) {
    GraphicsScreen screen = makeGraphicsScreen('c');
    // Each point breaks a different bound. If only the final index were checked in a buffer held
    // row by row, x = 640 on row 0 would pass as the first pixel of row 1. The INT_MAX and INT_MIN
    // pair would overflow an index computed before the bounds check.
    for (const Point p : {Point{-1, 0}, Point{0, -1}, Point{640, 0}, Point{0, 200}, Point{INT_MAX, INT_MIN}}) {
        setPixel(screen, p.x, p.y, true);
        EXPECT_FALSE(pixelAt(screen, p.x, p.y));
    }
    // Reading back the same outside point cannot show a write that landed elsewhere on the screen;
    // the total can.
    EXPECT_EQ(litCount(screen), 0);

    // The last valid column and row, so a limit that is one too tight fails here.
    setPixel(screen, 639, 199, true);
    EXPECT_TRUE(pixelAt(screen, 639, 199));
    setPixel(screen, 639, 199, false);
    EXPECT_FALSE(pixelAt(screen, 639, 199));

    clearGraphics(screen);
    setPixel(screen, 5, 5, true);
    clearGraphics(screen);
    EXPECT_EQ(litCount(screen), 0);
}

TEST(GraphicsScreen, ScreenRecordWithoutPixelsIsSafe) {
    GraphicsScreen screen;  // never made: no pixel buffer
    setPixel(screen, 1, 1, true);
    drawLine(screen, 0, 0, 10, 10);
    drawTextCell(screen, 1, 1, 'A');
    EXPECT_FALSE(pixelAt(screen, 1, 1));
    // Corners 0 and 3 are both included, so the image is 4 x 4 = 16 pixels. It keeps its full size
    // although there is no screen content behind it.
    EXPECT_EQ(captureImage(screen, 0, 0, 3, 3).pixels, std::vector<std::uint8_t>(16, 0));
}

TEST(DrawLine, LightsBothEndsAndOneConnectedPixelPerStep) {
    struct Case {
        int x0, y0, x1, y1;
    };
    // Covers a single point, flat and upright lines, exact diagonals, and shallow and steep
    // slopes, nearly all of them drawn in both directions, because the choice of longer axis and
    // the sign of each step are separate paths to get wrong.
    const Case cases[] = {
        {10, 10, 10, 10}, {10, 10, 30, 10},  {30, 10, 10, 10},  {10, 10, 10, 40}, {10, 40, 10, 10},
        {10, 10, 40, 40}, {40, 40, 10, 10},  {10, 10, 40, 17},  {40, 17, 10, 10}, {10, 10, 13, 50},
        {13, 50, 10, 10}, {100, 50, 60, 61}, {60, 61, 100, 50}, {0, 0, 639, 199}, {5, 9, 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1);
        GraphicsScreen screen = makeGraphicsScreen('c');
        drawLine(screen, c.x0, c.y0, c.x1, c.y1);
        EXPECT_TRUE(pixelAt(screen, c.x0, c.y0));
        EXPECT_TRUE(pixelAt(screen, c.x1, c.y1));

        const int spanX = std::abs(c.x1 - c.x0);
        const int spanY = std::abs(c.y1 - c.y0);
        const std::vector<Point> lit = litPixels(screen);
        // One pixel per step of the longer axis, both ends included: (10,10) to (40,17) spans 30
        // and 7, so 31 pixels. A single point gives 0 + 1 = 1.
        EXPECT_EQ(static_cast<int>(lit.size()), std::max(spanX, spanY) + 1);

        // Walking along the longer axis, each step has exactly one pixel and
        // the other coordinate moves by at most one: a connected run inside
        // the line's bounding box.
        const bool alongX = spanX >= spanY;
        // Holds the shorter-axis coordinate found at each step. INT_MIN marks a step with no pixel
        // yet, a value no on-screen coordinate can have.
        std::vector<int> minorAt(static_cast<std::size_t>(std::max(spanX, spanY) + 1), INT_MIN);
        for (const Point p : lit) {
            EXPECT_GE(p.x, std::min(c.x0, c.x1));
            EXPECT_LE(p.x, std::max(c.x0, c.x1));
            EXPECT_GE(p.y, std::min(c.y0, c.y1));
            EXPECT_LE(p.y, std::max(c.y0, c.y1));
            // Steps count from the smaller end, not from the first point given, so both drawing
            // directions index alike: for (40,17) to (10,10) the pixel at x = 10 is step 0.
            const int step = alongX ? p.x - std::min(c.x0, c.x1) : p.y - std::min(c.y0, c.y1);
            EXPECT_EQ(minorAt[static_cast<std::size_t>(step)], INT_MIN) << "two pixels at step " << step;
            minorAt[static_cast<std::size_t>(step)] = alongX ? p.y : p.x;
        }
        for (std::size_t step = 1; step < minorAt.size(); ++step)
            EXPECT_LE(std::abs(minorAt[step] - minorAt[step - 1]), 1) << "gap at step " << step;
    }
}

TEST(DrawLine, ClipsToTheScreenWhateverTheEndPoints) {
    {
        GraphicsScreen screen = makeGraphicsScreen('c');
        drawLine(screen, 630, 10, 650, 10);
        // Of x = 630 to 650 only 630 to 639 are on the screen, which is 10 pixels.
        EXPECT_EQ(litCount(screen), 10);
        EXPECT_TRUE(pixelAt(screen, 630, 10));
        EXPECT_TRUE(pixelAt(screen, 639, 10));
    }
    {
        // Extreme end points finish at once and light exactly the visible part.
        GraphicsScreen screen = makeGraphicsScreen('c');
        // The distance between these ends is 4294967295, which does not fit in an int, so the line
        // arithmetic needs a wider type.
        drawLine(screen, INT_MIN, 100, INT_MAX, 100);
        EXPECT_EQ(litCount(screen), 640);
        // ASSERT stops at the first gap instead of reporting up to 640 failures.
        for (int x = 0; x < 640; ++x) ASSERT_TRUE(pixelAt(screen, x, 100)) << x;
    }
    {
        GraphicsScreen screen = makeGraphicsScreen('h');
        // The same extremes upright and drawn from bottom to top, so all 348 rows of the taller
        // screen are lit.
        drawLine(screen, 5, INT_MAX, 5, INT_MIN);
        EXPECT_EQ(litCount(screen), 348);
    }
    {
        GraphicsScreen screen = makeGraphicsScreen('c');
        drawLine(screen, -100, -100, 1000, 1000);
        const std::vector<Point> lit = litPixels(screen);
        // The line enters at (0,0) and leaves at (199,199), where the rows run out first. Clipping
        // must keep it on its original path, so each remaining pixel still has x equal to y.
        ASSERT_EQ(lit.size(), 200u);
        for (const Point p : lit) EXPECT_EQ(p.x, p.y);
    }
    {
        GraphicsScreen screen = makeGraphicsScreen('c');
        drawLine(screen, INT_MIN, INT_MIN, INT_MAX, INT_MIN + 5);
        // The x range crosses the whole screen, but y only falls from 300 to 250 and so stays
        // below the last row, 199. Rejecting lines by their x range alone would not be enough.
        drawLine(screen, -5000, 300, 5000, 250);
        EXPECT_EQ(litCount(screen), 0);
    }
}

TEST(CaptureImage, IncludesBothCornersInEitherOrder) {
    struct Case {
        char displayType;
        int x0, y0, x1, y1, width, height;
    };
    // Sizes count both corners: 189 to 237 is 49 columns and 44 to 60 is 17 rows. The fourth case
    // swaps the corners of the first and must give the same image.
    const Case cases[] = {
        {'c', 189, 44, 237, 60, 49, 17}, {'h', 178, 39, 272, 70, 95, 32}, {'h', 178, 39, 272, 71, 95, 33},
        {'c', 237, 60, 189, 44, 49, 17}, {'c', 5, 5, 5, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1);
        GraphicsScreen screen = makeGraphicsScreen(c.displayType);
        // The marks go at the true top left and bottom right, whichever corner the case names
        // first.
        const int left = std::min(c.x0, c.x1), top = std::min(c.y0, c.y1);
        setPixel(screen, left, top, true);
        setPixel(screen, left + c.width - 1, top + c.height - 1, true);
        setPixel(screen, left - 1, top, true);  // just outside the rectangle
        const GraphicsImage image = captureImage(screen, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width * c.height));
        EXPECT_EQ(image.pixels.front(), 1);
        EXPECT_EQ(image.pixels.back(), 1);
        int lit = 0;
        for (const auto pixel : image.pixels) lit += pixel;
        // In the 1 x 1 case both marks fall on the same pixel, so the sum is 1. The sum works as a
        // count because a lit pixel is stored as exactly 1.
        EXPECT_EQ(lit, c.width * c.height == 1 ? 1 : 2);
    }
}

TEST(CaptureImage, PixelsOutsideTheScreenReadUnlit) {
    GraphicsScreen screen = makeGraphicsScreen('c');
    setPixel(screen, 0, 0, true);
    setPixel(screen, 639, 199, true);
    const GraphicsImage corner = captureImage(screen, -2, -2, 1, 1);
    ASSERT_EQ(corner.width, 4);
    ASSERT_EQ(corner.height, 4);
    std::vector<std::uint8_t> expected(16, 0);
    // The image starts at (-2,-2), so screen pixel (0,0) lies in column 2 of row 2. Rows are four
    // wide, which makes its index 2 * 4 + 2 = 10.
    expected[2 * 4 + 2] = 1;
    EXPECT_EQ(corner.pixels, expected);

    // A 3 x 3 rectangle that touches the screen only with its first pixel, the lit one at
    // (639,199).
    const GraphicsImage opposite = captureImage(screen, 639, 199, 641, 201);
    ASSERT_EQ(opposite.pixels.size(), 9u);
    EXPECT_EQ(opposite.pixels, std::vector<std::uint8_t>({1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(CaptureImage, OversizedRectangleGivesAnEmptyImage) {
    const GraphicsScreen screen = makeGraphicsScreen('c');
    // Since both corners count, 0 to kMaxImageSide is one pixel too wide. The INT_MIN to INT_MAX
    // rectangle has sides of 4294967296, which would wrap to 0 in 32 bits, so the limit must be
    // tested on a wider value.
    for (const GraphicsImage& image :
         {captureImage(screen, INT_MIN, INT_MIN, INT_MAX, INT_MAX), captureImage(screen, 0, 0, kMaxImageSide, 0)}) {
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_TRUE(image.pixels.empty());
    }
    // The largest accepted side: 0 to kMaxImageSide - 1 is exactly kMaxImageSide pixels.
    EXPECT_EQ(captureImage(screen, 0, 0, kMaxImageSide - 1, 0).width, kMaxImageSide);
}

TEST(PutImage, ReplacesEveryPixelOfTheRectangleOnly) {
    GraphicsScreen screen = makeGraphicsScreen('c');
    for (int y = 9; y <= 13; ++y)
        for (int x = 19; x <= 23; ++x) setPixel(screen, x, y, true);  // a lit block around the target
    // Pixels are listed row by row: 1 0 1, then 0 1 0. The zeros matter, because putting an image
    // must also turn lit pixels off.
    GraphicsImage image{3, 2, {1, 0, 1, 0, 1, 0}};
    putImage(screen, image, 20, 10);

    EXPECT_EQ(captureImage(screen, 20, 10, 22, 11).pixels, image.pixels);
    // The lit border around the 3x2 rectangle is untouched.
    EXPECT_TRUE(pixelAt(screen, 19, 10));
    EXPECT_TRUE(pixelAt(screen, 23, 11));
    EXPECT_TRUE(pixelAt(screen, 21, 9));
    EXPECT_TRUE(pixelAt(screen, 21, 12));
    // The block is 5 x 5 = 25 lit pixels, and the three zeros of the image switch off three of
    // them.
    EXPECT_EQ(litCount(screen), 25 - 3);
}

TEST(PutImage, CapturedFigureMovesIntactAndBlankImageErases) {
    GraphicsScreen screen = makeGraphicsScreen('c');
    // Captured before anything is drawn, so it is an all-unlit image of the figure's size, and
    // putting it back erases the figure.
    const GraphicsImage blank = captureImage(screen, 189, 44, 237, 60);
    drawLine(screen, 189, 44, 237, 60);
    drawLine(screen, 189, 60, 237, 44);
    // Counted rather than calculated, because the two diagonals can share pixels where they cross.
    const int drawn = litCount(screen);
    const GraphicsImage figure = captureImage(screen, 189, 44, 237, 60);
    putImage(screen, blank, 189, 44);
    EXPECT_EQ(litCount(screen), 0);

    putImage(screen, figure, 0, 20);
    EXPECT_EQ(captureImage(screen, 0, 20, 48, 36).pixels, figure.pixels);
    // An equal total shows that the move left nothing behind at the old place and added nothing
    // around the new one.
    EXPECT_EQ(litCount(screen), drawn);
}

TEST(PutImage, ClipsAtEveryEdgeAndIgnoresMalformedImages) {
    GraphicsScreen screen = makeGraphicsScreen('c');
    const GraphicsImage lit{4, 4, std::vector<std::uint8_t>(16, 1)};
    putImage(screen, lit, 638, 198);
    putImage(screen, lit, -2, -3);
    putImage(screen, lit, INT_MAX, INT_MAX);
    putImage(screen, lit, INT_MIN, 0);
    // At (638,198) a 2 x 2 corner of the image is visible, 4 pixels. At (-2,-3) two columns of one
    // row remain, 2 pixels. The INT_MAX and INT_MIN positions show nothing, and adding the image
    // size to INT_MAX must not overflow.
    EXPECT_EQ(litCount(screen), 4 + 2);
    EXPECT_TRUE(pixelAt(screen, 639, 199));
    EXPECT_TRUE(pixelAt(screen, 1, 0));

    clearGraphics(screen);
    // Three values cannot fill 4 x 4 pixels. Such an image is skipped whole, not drawn as far as
    // its data goes.
    putImage(screen, GraphicsImage{4, 4, std::vector<std::uint8_t>(3, 1)}, 10, 10);
    putImage(screen, GraphicsImage{-1, -1, {}}, 10, 10);
    EXPECT_EQ(litCount(screen), 0);
}

// Images are copied a row at a time; every pixel must land as if copied one
// by one, with rectangles lying over each edge and corner of both screens.
TEST(Images, RowCopiesMatchPixelByPixelCopiesOverEveryEdge) {
    for (const char displayType : {'c', 'h'}) {
        GraphicsScreen patterned = makeGraphicsScreen(displayType);
        // Lights two pixels in every five along a row, with the pattern shifted from row to row,
        // so a copy displaced by one row or one column does not match.
        for (int y = 0; y < patterned.height; ++y)
            for (int x = 0; x < patterned.width; ++x) setPixel(patterned, x, y, (x * 7 + y * 3) % 5 < 2);
        const int w = patterned.width, h = patterned.height;
        // The image is 13 x 9, so these positions put it wholly outside (-20 covers columns -20 to
        // -8), across an edge (-1 and w - 1), inside (3), and just past the far edge (w).
        for (const int left : {-20, -1, 0, 3, w - 9, w - 1, w, w + 5}) {
            for (const int top : {-20, -1, 0, 3, h - 9, h - 1, h, h + 5}) {
                SCOPED_TRACE(::testing::Message() << displayType << " at " << left << "," << top);
                const GraphicsImage image = captureImage(patterned, left, top, left + 12, top + 8);
                ASSERT_EQ(image.pixels.size(), 13u * 9u);
                GraphicsScreen target = makeGraphicsScreen(displayType);
                // A background unlike the pattern, so pixels that putImage wrongly skips or
                // wrongly overwrites both show.
                for (std::size_t i = 0; i < target.pixels.size(); ++i) target.pixels[i] = i % 3 == 0;
                // The copy must be taken before putImage; setPixel then builds the reference
                // result on it one pixel at a time.
                GraphicsScreen expected = target;
                putImage(target, image, left, top);
                for (int row = 0; row < 9; ++row) {
                    for (int column = 0; column < 13; ++column) {
                        // Off the screen this reads false, so the image must hold 0 there, while
                        // setPixel ignores the same position in the reference.
                        const bool lit = pixelAt(patterned, left + column, top + row);
                        EXPECT_EQ(image.pixels[static_cast<std::size_t>(row * 13 + column)], lit ? 1 : 0);
                        setPixel(expected, left + column, top + row, lit);
                    }
                }
                EXPECT_EQ(target.pixels, expected.pixels);
            }
        }
    }
}

TEST(Font, GlyphsAreFoundByCharacterNotByFontOrder) {
    struct Case {
        FontKind kind;
        int height;
    };
    for (const Case c : {Case{FontKind::Cell8x8, 8}, Case{FontKind::Cell8x14, 14}}) {
        SCOPED_TRACE(c.height);
        const FontGlyphs& font = fontGlyphs(c.kind);
        EXPECT_EQ(font.width, 8);
        ASSERT_EQ(font.height, c.height);
        // A glyph is font.height bytes, one per pixel row, starting at the character code times
        // the height: 'A' is 65, so in the 8-row font it takes bytes 520 to 527.
        const auto glyph = [&](unsigned char ch) {
            return std::vector<std::uint8_t>(font.rows + ch * font.height, font.rows + (ch + 1) * font.height);
        };
        const auto lit = [](const std::vector<std::uint8_t>& rows) {
            int count = 0;
            for (const auto row : rows)
                for (int bit = 0; bit < 8; ++bit) count += (row >> bit) & 1;
            return count;
        };
        EXPECT_EQ(lit(glyph(' ')), 0);
        EXPECT_EQ(glyph(0xDB), std::vector<std::uint8_t>(static_cast<std::size_t>(c.height), 0xFF));  // full block
        EXPECT_NE(glyph('A'), glyph('B'));
        EXPECT_GT(lit(glyph('*')), 0);
        EXPECT_GT(lit(glyph('1')), 0);
        // Horizontal box lines are full-width rows and nothing else; vertical
        // ones the same non-blank row all the way down. The font keeps the
        // double lines (0xCD, 0xBA) far from their code page 437 places.
        for (const int ch : {0xC4, 0xCD}) {
            int fullRows = 0;
            for (const auto row : glyph(static_cast<unsigned char>(ch))) {
                EXPECT_TRUE(row == 0x00 || row == 0xFF) << ch;
                fullRows += row == 0xFF;
            }
            EXPECT_GE(fullRows, 1) << ch;
        }
        for (const int ch : {0xB3, 0xBA}) {
            const auto rows = glyph(static_cast<unsigned char>(ch));
            EXPECT_NE(rows.front(), 0) << ch;
            // Each row must equal the first one, which was just shown not to be blank, so the line
            // has no break between cells.
            EXPECT_EQ(std::count(rows.begin(), rows.end(), rows.front()), c.height) << ch;
        }
    }
}

TEST(DrawTextCell, ReplacesTheCellWithTheGlyphAtItsPlace) {
    struct Case {
        char displayType;
        int row, column, left, top, cellWidth, cellHeight;
    };
    // Rows and columns count from 1. On 'h', row 3, column 32 starts at x = 31 * 9 = 279 and y = 2
    // * 14 = 28.
    const Case cases[] = {
        {'c', 1, 1, 0, 0, 8, 8},  {'c', 25, 80, 632, 192, 8, 8}, {'c', 3, 32, 248, 16, 8, 8},
        {'h', 1, 1, 0, 0, 9, 14}, {'h', 3, 32, 279, 28, 9, 14},  {'h', 24, 80, 711, 322, 9, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.displayType << " row " << c.row << " column " << c.column);
        GraphicsScreen screen = makeGraphicsScreen(c.displayType);
        // The full block lights the entire cell. On 'h' that includes the ninth column, so 9 x 14
        // = 126 pixels are expected.
        drawTextCell(screen, c.row, c.column, 0xDB);
        EXPECT_EQ(litCount(screen), c.cellWidth * c.cellHeight);
        EXPECT_TRUE(pixelAt(screen, c.left, c.top));
        EXPECT_TRUE(pixelAt(screen, c.left + c.cellWidth - 1, c.top + c.cellHeight - 1));

        // Drawing a space over the block must clear it, since a cell is replaced and not merged
        // with what was there.
        drawTextCell(screen, c.row, c.column, ' ');
        EXPECT_EQ(litCount(screen), 0);

        const FontGlyphs& font = fontGlyphs(c.displayType == 'h' ? FontKind::Cell8x14 : FontKind::Cell8x8);
        drawTextCell(screen, c.row, c.column, 'A');
        for (int y = 0; y < c.cellHeight; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(pixelAt(screen, c.left + x, c.top + y),
                          ((font.rows['A' * font.height + y] >> (7 - x)) & 1) != 0)
                    << x << "," << y;
    }
}

TEST(DrawTextCell, NinthColumnRepeatsOnlyForLineDrawingCharacters) {
    GraphicsScreen screen = makeGraphicsScreen('h');
    const FontGlyphs& font = fontGlyphs(FontKind::Cell8x14);
    // 0xC0 and 0xDF are the ends of the repeating range, and 0xBF and 0xE0 lie just outside it.
    // 0xB3 draws a line too but is outside the range, so its ninth column stays unlit.
    for (const int ch : {0xC0, 0xC4, 0xCD, 0xDB, 0xDF, 0xBF, 0xB3, 0xE0, int{'A'}, int{'*'}}) {
        SCOPED_TRACE(ch);
        // The same cell is reused on purpose: a ninth column lit by 0xDB or 0xDF must be cleared
        // again by the characters that follow.
        drawTextCell(screen, 2, 2, static_cast<unsigned char>(ch));
        const bool repeats = ch >= 0xC0 && ch <= 0xDF;
        for (int y = 0; y < 14; ++y) {
            // Bit 7 is the leftmost pixel, so bit 0 is the eighth column, the one that is
            // repeated.
            const bool eighthLit = (font.rows[ch * 14 + y] & 1) != 0;
            EXPECT_EQ(pixelAt(screen, 9 + 8, 14 + y), repeats && eighthLit) << "row " << y;
        }
    }
    // A horizontal line character joins its neighbour without a gap.
    clearGraphics(screen);
    drawTextCell(screen, 2, 2, 0xC4);
    drawTextCell(screen, 2, 3, 0xC4);
    int joinedRows = 0;
    // Text row 2 covers y = 14 to 27, and the two cells together cover x = 9 to 26. One row lit
    // across all 18 pixels proves the join.
    for (int y = 14; y < 28; ++y) {
        bool whole = true;
        for (int x = 9; x < 27; ++x) whole = whole && pixelAt(screen, x, y);
        joinedRows += whole;
    }
    EXPECT_GE(joinedRows, 1);
}

TEST(DrawTextCell, OutOfRangeCellsAndTheCutLastRow) {
    GraphicsScreen screen = makeGraphicsScreen('c');
    // Here x carries the text row and y the text column. The valid cells are rows 1 to 25 and
    // columns 1 to 80, so each bound is missed by one.
    for (const Point cell : {Point{0, 1}, Point{26, 1}, Point{1, 0}, Point{1, 81}, Point{INT_MIN, INT_MAX}})
        drawTextCell(screen, cell.x, cell.y, 0xDB);
    EXPECT_EQ(litCount(screen), 0);

    // 25 rows of 14 pixels are two more than the 348 rows of the screen.
    GraphicsScreen mono = makeGraphicsScreen('h');
    drawTextCell(mono, 25, 1, 0xDB);
    // Row 25 starts at y = 24 * 14 = 336, which leaves 12 of its 14 pixel rows on the screen.
    EXPECT_EQ(litCount(mono), 9 * 12);
    EXPECT_TRUE(pixelAt(mono, 0, 347));
}

TEST(WritePbm, WritesHeaderAndPackedRows) {
    struct Case {
        char displayType;
        std::string header;
        int bytesPerRow;
    };
    for (const Case& c : {Case{'c', "P4\n640 200\n", 80}, Case{'h', "P4\n720 348\n", 90}}) {
        SCOPED_TRACE(c.displayType);
        GraphicsScreen screen = makeGraphicsScreen(c.displayType);
        setPixel(screen, 0, 0, true);
        setPixel(screen, 9, 1, true);
        setPixel(screen, 10, 1, true);
        setPixel(screen, screen.width - 1, screen.height - 1, true);
        std::ostringstream out;
        writePbm(screen, out);
        const std::string pbm = out.str();
        // Eight pixels go into a byte, so 640 columns take 80 bytes. ASSERT guards the byte reads
        // below, which index straight into the text.
        ASSERT_EQ(pbm.size(), c.header.size() + static_cast<std::size_t>(c.bytesPerRow * screen.height));
        EXPECT_EQ(pbm.substr(0, c.header.size()), c.header);
        // The cast is needed because char may be signed, and 0x80 would then compare as a negative
        // number.
        const auto byteAt = [&](int row, int column) {
            return static_cast<unsigned char>(
                pbm[c.header.size() + static_cast<std::size_t>(row * c.bytesPerRow + column)]);
        };
        EXPECT_EQ(byteAt(0, 0), 0x80);
        EXPECT_EQ(byteAt(0, 1), 0x00);
        EXPECT_EQ(byteAt(1, 0), 0x00);
        // Pixels 9 and 10 are the second and third of byte 1. The leftmost pixel is the top bit,
        // so they give 0x40 + 0x20 = 0x60.
        EXPECT_EQ(byteAt(1, 1), 0x60);
        EXPECT_EQ(byteAt(screen.height - 1, c.bytesPerRow - 1), 0x01);
        int setBits = 0;
        for (std::size_t i = c.header.size(); i < pbm.size(); ++i)
            for (int bit = 0; bit < 8; ++bit) setBits += (static_cast<unsigned char>(pbm[i]) >> bit) & 1;
        // Four pixels were set, so exactly four bits may be; inverted or stray bits would change
        // the total.
        EXPECT_EQ(setBits, 4);
    }
}

}  // namespace
}  // namespace hoofbeat
