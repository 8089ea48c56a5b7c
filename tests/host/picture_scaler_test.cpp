#include "host/picture/picture_scaler.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace hoofbeat {
namespace {

// A picture of one-pixel strokes: every `gap`th column lit, and every `gap`th row.
ScreenPicture strokes(int width, int height, int gap) {
    ScreenPicture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0),
                          0xFFFFFF, std::nullopt};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x % gap == 1 || y % gap == 1) picture.lit[static_cast<std::size_t>(y * width + x)] = 1;
    return picture;
}

int level(const PictureScaler& scaler, int x, int y) {
    return static_cast<int>(scaler.pixels()[static_cast<std::size_t>(y * scaler.width() + x)] & 0xFFu);
}

struct Size {
    int width, height;
};
constexpr Size pictures[] = {{640, 200}, {720, 350}, {720, 348}};
constexpr Size boxes[] = {{720, 540}, {960, 720}, {1000, 750}, {1280, 960}, {1440, 1080}, {1920, 1440}};

TEST(PictureScaler, EveryStrokeKeepsOneWidthAtAnySize) {
    constexpr int gap = 5;
    for (Size picture : pictures) {
        for (Size box : boxes) {
            SCOPED_TRACE(testing::Message()
                         << picture.width << "x" << picture.height << " in " << box.width << "x" << box.height);
            PictureScaler scaler;
            scaler.scale(strokes(picture.width, picture.height, gap), false, box.width, box.height);
            // Across one row between the horizontal strokes, the ink of each
            // vertical stroke: the same for all, as wide as one pixel scaled.
            const int y = static_cast<int>((gap + 3.5) * box.height / picture.height);
            std::vector<int> inks;
            for (int stroke = 1; stroke + gap < picture.width; stroke += gap) {
                // From the middle of the gap before the stroke to the middle of the gap after it.
                const int from = (stroke - gap / 2) * box.width / picture.width;
                const int to = (stroke + gap / 2 + 1) * box.width / picture.width;
                int ink = 0;
                for (int x = std::max(0, from); x < to; ++x) ink += level(scaler, x, y);
                inks.push_back(ink);
            }
            const double expected = 255.0 * box.width / picture.width;
            for (std::size_t i = 0; i < inks.size(); ++i) EXPECT_NEAR(inks[i], expected, expected * 0.02) << i;
        }
    }
}

TEST(PictureScaler, EachPixelIsNearestItsOwnColourAtItsCentre) {
    for (Size picture : pictures) {
        for (Size box : boxes) {
            SCOPED_TRACE(testing::Message()
                         << picture.width << "x" << picture.height << " in " << box.width << "x" << box.height);
            const ScreenPicture source = strokes(picture.width, picture.height, 3);
            PictureScaler scaler;
            scaler.scale(source, false, box.width, box.height);
            int wrong = 0;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const int wx = static_cast<int>((x + 0.5) * box.width / picture.width);
                    const int wy = static_cast<int>((y + 0.5) * box.height / picture.height);
                    const bool lit = source.lit[static_cast<std::size_t>(y * picture.width + x)] != 0;
                    if ((level(scaler, wx, wy) > 127) != lit) ++wrong;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(PictureScaler, OnlyThePixelsAChangeReachesAreWorkedOutAgain) {
    PictureScaler scaler;
    ScreenPicture picture = strokes(640, 200, 4);
    EXPECT_EQ(scaler.scale(picture, false, 1280, 960), (PixelRect{0, 0, 1280, 960}));
    EXPECT_EQ(scaler.scale(picture, false, 1280, 960).width, 0);  // nothing changed: nothing to draw

    picture.lit[static_cast<std::size_t>(100 * 640 + 10)] ^= 1;  // one pixel of row 100
    const std::vector<std::uint32_t> before = scaler.pixels();
    const PixelRect changed = scaler.scale(picture, false, 1280, 960);
    // Row 100 covers window rows 480 to 484, column 10 window columns 20 and
    // 21; the column after them, which may straddle, is worked out again too.
    EXPECT_EQ(changed, (PixelRect{20, 480, 3, 5}));
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const bool inside =
                x >= changed.x && x < changed.x + changed.width && y >= changed.y && y < changed.y + changed.height;
            if (!inside) {
                ASSERT_EQ(scaler.pixels()[static_cast<std::size_t>(y * 1280 + x)],
                          before[static_cast<std::size_t>(y * 1280 + x)])
                    << x << "," << y;
            }
        }
    }
    // What a whole scaling of the new picture would make.
    PictureScaler fresh;
    fresh.scale(picture, false, 1280, 960);
    EXPECT_EQ(scaler.pixels(), fresh.pixels());

    // A blinking cursor lights its cell's lines, and dark again leaves no trace.
    picture.cursor = PixelRect{80, 190, 8, 2};
    const PixelRect lit = scaler.scale(picture, true, 1280, 960);
    EXPECT_GT(lit.width, 0);
    EXPECT_GT(level(scaler, 84 * 2, 191 * 960 / 200 + 2), 127);
    EXPECT_EQ(scaler.scale(picture, false, 1280, 960), lit);
    EXPECT_EQ(scaler.pixels(), fresh.pixels());
}

TEST(PictureScaler, WorkingOutOnlyTheChangesMakesWhatAWholeScalingMakes) {
    std::mt19937 random(11);
    for (Size picture : pictures) {
        for (Size box : boxes) {
            SCOPED_TRACE(testing::Message()
                         << picture.width << "x" << picture.height << " in " << box.width << "x" << box.height);
            ScreenPicture source = strokes(picture.width, picture.height, 7);
            PictureScaler scaler;
            scaler.scale(source, false, box.width, box.height);
            for (int round = 0; round < 5; ++round) {
                // A few pixels anywhere, and a run of them, as a moving figure changes.
                for (int i = 0; i < 6; ++i) source.lit[random() % source.lit.size()] ^= 1;
                const std::size_t run = random() % (source.lit.size() - 40);
                for (std::size_t i = run; i < run + 40; ++i) source.lit[i] ^= 1;
                scaler.scale(source, false, box.width, box.height);
                PictureScaler fresh;
                fresh.scale(source, false, box.width, box.height);
                ASSERT_EQ(scaler.pixels(), fresh.pixels()) << "round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace hoofbeat
