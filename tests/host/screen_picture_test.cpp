/*
 * Checks the pixel pictures made of the emulated screen, and the box a picture gets in a window.
 * The fixture's tests write or draw on a platform over a virtual backend, turn its screenView into
 * a picture with pictureOf, and compare pixels, sizes, inks and the cursor. Text pixels are judged
 * against the font's own bits, read by glyphPixel. The letterbox test is plain arithmetic and
 * needs no platform.
 */
#include "host/picture/screen_picture.h"

#include <gtest/gtest.h>

#include "backends/virtual/virtual_backend.h"
#include "machine/font.h"
#include "machine/platform.h"

namespace hoofbeat {
namespace {

struct PictureTest : ::testing::Test {
    // platform is made from backend, and members are built in the order they are declared, so
    // backend must stay first.
    VirtualBackend backend{VirtualMachineSetup{}};
    Platform platform = makePlatform(backend);

    void put(int row, int column, unsigned char ch) {
        locate(platform, row, column);
        writeText(platform, std::string(1, static_cast<char>(ch)));
    }
};

bool lit(const ScreenPicture& picture, int x, int y) {
    // Pixels lie row after row: in a picture 640 wide, (3, 2) is element 2 * 640 + 3 = 1283. The
    // index is not checked here.
    return picture.lit[static_cast<std::size_t>(y * picture.width + x)] != 0;
}

// The glyph's pixel as the font has it; a 9th column is blank.
bool glyphPixel(const FontGlyphs& font, unsigned char ch, int x, int y) {
    if (x >= 8) return false;
    // A glyph has one byte for each of its rows, from the top, with the leftmost pixel in bit 7: x
    // = 0 shifts by 7, x = 7 by 0.
    return ((font.rows[static_cast<std::size_t>(ch) * static_cast<std::size_t>(font.height) +
                       static_cast<std::size_t>(y)] >>
             (7 - x)) &
            1u) != 0;
}

TEST_F(PictureTest, TextScreenUsesTheCellsOfTheDisplayFitted) {
    struct Case {
        char displayType;
        int width, height, cellWidth, cellHeight;
        FontKind font;
    };
    // Before the players answer, the colour display's cells.
    for (const Case& c :
         {Case{'c', 640, 200, 8, 8, FontKind::Cell8x8}, Case{'h', 720, 350, 9, 14, FontKind::Cell8x14}}) {
        SCOPED_TRACE(c.displayType);
        setDisplayType(platform, c.displayType);
        // The last cell tests the far edge: on 'h' its pixels end at 79 * 9 + 8 = 719 and 24 * 14
        // + 13 = 349.
        put(25, 80, 'G');
        put(3, 7, 'a');
        const ScreenPicture picture = pictureOf(screenView(platform));
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        ASSERT_EQ(picture.lit.size(), static_cast<std::size_t>(c.width * c.height));
        EXPECT_EQ(picture.ink, textInk);
        EXPECT_FALSE(picture.cursor.has_value());
        const FontGlyphs& font = fontGlyphs(c.font);
        for (auto [row, column, ch] : {std::tuple{25, 80, 'G'}, std::tuple{3, 7, 'a'}, std::tuple{3, 8, ' '}}) {
            for (int y = 0; y < c.cellHeight; ++y)
                for (int x = 0; x < c.cellWidth; ++x)
                    ASSERT_EQ(lit(picture, (column - 1) * c.cellWidth + x, (row - 1) * c.cellHeight + y),
                              glyphPixel(font, static_cast<unsigned char>(ch), x, y))
                        << ch << " at " << x << "," << y;
        }
    }
}

TEST_F(PictureTest, MonochromeLineCharactersJoinAcrossTheNinthColumn) {
    setDisplayType(platform, 'h');
    put(1, 1, 0xC4);  // a horizontal line
    put(1, 2, 'A');
    const ScreenPicture picture = pictureOf(screenView(platform));
    const FontGlyphs& font = fontGlyphs(FontKind::Cell8x14);
    for (int y = 0; y < 14; ++y) {
        // The line character's ninth column repeats its eighth, so neighbouring lines meet; the
        // 'A' beside it keeps a blank one, at x = 17.
        EXPECT_EQ(lit(picture, 8, y), glyphPixel(font, 0xC4, 7, y)) << y;
        EXPECT_FALSE(lit(picture, 9 + 8, y)) << y;
    }
}

TEST_F(PictureTest, CursorShowsOnlyWhileALineIsTyped) {
    struct Case {
        char displayType;
        int row, column;
        PixelRect cursor;
    };
    const Case cases[] = {
        {'c', 8, 29, {28 * 8, 7 * 8 + 6, 8, 2}},
        {'h', 8, 29, {28 * 9, 7 * 14 + 11, 9, 2}},
        {'c', 25, 81, {79 * 8, 24 * 8 + 6, 8, 2}},  // waiting in column 80 for the wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        setDisplayType(platform, c.displayType);
        // Column 81 stands for a full row that has not wrapped yet; the cursor is then expected in
        // cell 80, at x = 79 * 8 = 632.
        platform.text.row = c.row;
        platform.text.column = c.column;
        platform.lineEntryActive = false;
        EXPECT_FALSE(pictureOf(screenView(platform)).cursor.has_value());
        platform.lineEntryActive = true;
        EXPECT_EQ(pictureOf(screenView(platform)).cursor, c.cursor);
    }
}

TEST_F(PictureTest, GraphicsScreenShowsAsItStands) {
    for (auto [displayType, width, height] : {std::tuple{'c', 640, 200}, std::tuple{'h', 720, 348}}) {
        setDisplayType(platform, displayType);
        setScreenMode(platform, ScreenMode::Graphics);
        drawLine(platform.graphics, 0, 0, width - 1, height - 1);
        platform.lineEntryActive = true;  // no cursor on a graphics screen
        const ScreenPicture picture = pictureOf(screenView(platform));
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        EXPECT_EQ(picture.lit, platform.graphics.pixels);
        EXPECT_EQ(picture.ink, graphicsInk);
        EXPECT_FALSE(picture.cursor.has_value());
    }
}

TEST(Letterbox, LargestCentredFourByThreePicture) {
    struct Case {
        int width, height;
        PixelRect box;
    };
    // The tighter side sets the scale and the spare space is halved: 1600 by 960 gives a width of
    // 960 * 4 / 3 = 1280, set (1600 - 1280) / 2 = 160 from the left. Fractions are dropped, so
    // 1001 * 3 / 4 = 750.75 becomes 750.
    const Case cases[] = {
        {1280, 960, {0, 0, 1280, 960}}, {1600, 960, {160, 0, 1280, 960}},  {1280, 1200, {0, 120, 1280, 960}},
        {641, 480, {0, 0, 640, 480}},   {1001, 2000, {0, 625, 1001, 750}}, {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(letterbox(c.width, c.height), c.box);
    }
}

}  // namespace
}  // namespace hoofbeat
