/*
 * Tests the horse figures, the title sequence and the icons on simulated graphics screens,
 * comparing pixels, sizes, event order and timing with values written out here. The figure tests
 * draw on fresh screens, mostly through makeAlone, which makes one stride image with nothing else
 * around it. The title tests go through TitleRun, which plays the start of the game in a scratch
 * directory and keeps the event trace and the frames saved along the way. Those images also serve
 * as the reference for the title: the final-frame test first matches the game's stored images to
 * makeAlone's, then builds the expected screens from them. Both kinds of test loop over
 * displayCases, so a change of layout has to be matched there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/graphics/graphics.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

using test::eventsOf;
using test::Json;
using test::ScratchDir;
using test::VirtualGame;

// The test plays this string itself before the title starts; the four below must come from the
// title code. They are matched with the trace character by character, so the blanks inside them
// count.
constexpr std::string_view jingle = "mb t160 o3l4cl8el4gl8el2g p4p8l4o4c";
constexpr std::string_view clickA = " t240l20n34n0n10n0";
constexpr std::string_view clickB = " t240l20n27n0n 8n0";
constexpr std::string_view bugle1 = "mbmnl8t170o3b-o4e-gb-l16b-b-l8b-gl16ggl8ge-ge-o3l2b-p2";
constexpr std::string_view bugle2 = "l8b-o4e-gb-l16b-b-l8b-go3b-b-b-b-b-o4l2e-p2";

// What each display type must give, written out apart from the game's tables.
struct DisplayCase {
    char displayType;
    int strideWidth, strideHeight;
    int blankWidth, blankHeight;
    int captureBottom;  // last row of the stride capture
    int figureBottom;   // lowest lit row of a figure in the first position
    // Distance in pixels between one horse and the next down the title's columns. Horse 8 stands
    // at 7 * 20 = 140 on 'c' and at 7 * 36 = 252 on 'h'.
    int rowStep;
    // The left edge of the column of B images; the A images are put at x 0.
    int secondColumnX;
};

// The capture's top, height and bottom belong together: on 'c' it starts at y 44, and 44 + 17 - 1
// = 60; on 'h' it starts at y 39, and 39 + 32 - 1 = 70. The figure reaches one row further on 'c'
// (61) and two on 'h' (72).
constexpr DisplayCase displayCases[] = {
    {'c', 49, 17, 49, 17, 60, 61, 20, 582},
    {'h', 95, 32, 95, 33, 70, 72, 36, 616},
};

// Pixels are stored one to a byte, and only the value 1 counts as lit.
int litCount(const GraphicsScreen& screen) {
    return static_cast<int>(std::count(screen.pixels.begin(), screen.pixels.end(), std::uint8_t{1}));
}

int litCount(const GraphicsImage& image) {
    return static_cast<int>(std::count(image.pixels.begin(), image.pixels.end(), std::uint8_t{1}));
}

// The lowest row holding a lit pixel; -1 on an empty screen.
int lowestLitRow(const GraphicsScreen& screen) {
    // Scanning from the bottom up lets the first lit pixel found settle the answer.
    for (int y = screen.height - 1; y >= 0; --y)
        for (int x = 0; x < screen.width; ++x)
            if (pixelAt(screen, x, y)) return y;
    return -1;
}

// Makes one stride image on a screen of its own, so nothing left by another figure can get into
// it. A caller that passes screenOut also gets the screen as it stands after the capture, to see
// whether the figure was wiped.
GraphicsImage makeAlone(char displayType, Stride stride, int number, GraphicsScreen* screenOut = nullptr) {
    const FigureLayout& layout = figureLayout(displayType);
    GraphicsScreen screen = makeGraphicsScreen(displayType);
    // The blank has to be captured while the screen is still empty, since makeStrideImage is
    // handed it along with the screen.
    const GraphicsImage blank = captureRect(screen, layout.blankCapture);
    DrawState draw;
    GraphicsImage image = makeStrideImage(screen, draw, layout, blank, stride, number);
    if (screenOut != nullptr) *screenOut = screen;
    return image;
}

TEST(HorseFigures, ImagesHaveTheirSizesAndTheFirstPositionLosesItsLowestRows) {
    for (const DisplayCase& c : displayCases) {
        SCOPED_TRACE(c.displayType);
        const FigureLayout& layout = figureLayout(c.displayType);
        const GraphicsImage blank = captureRect(makeGraphicsScreen(c.displayType), layout.blankCapture);
        EXPECT_EQ(blank.width, c.blankWidth);
        EXPECT_EQ(blank.height, c.blankHeight);
        EXPECT_EQ(litCount(blank), 0);

        for (const Stride stride : {Stride::A, Stride::B}) {
            SCOPED_TRACE(stride == Stride::A ? "A" : "B");
            GraphicsScreen drawn = makeGraphicsScreen(c.displayType);
            DrawState draw;
            // The same figure is drawn here without capturing or wiping it, so that the whole of
            // it can be compared with what the image kept.
            drawHorseFigure(drawn, draw, layout, stride, 8);
            const GraphicsImage image = makeAlone(c.displayType, stride, 8);
            EXPECT_EQ(image.width, c.strideWidth);
            EXPECT_EQ(image.height, c.strideHeight);

            // Every lit pixel of the figure is in the image but those below the capture.
            int belowCapture = 0;
            // Starts at the first row the capture misses: 61 on 'c', 71 on 'h'.
            for (int y = c.captureBottom + 1; y < drawn.height; ++y)
                for (int x = 0; x < drawn.width; ++x) belowCapture += pixelAt(drawn, x, y) ? 1 : 0;
            // This count also fails if the capture cuts the figure at the top or at a side,
            // because only pixels below it are allowed for.
            EXPECT_EQ(litCount(image), litCount(drawn) - belowCapture);
            if (stride == Stride::A) {
                EXPECT_EQ(lowestLitRow(drawn), c.figureBottom);
                // The loss is part of the expected result: in position A the figure reaches below
                // the capture, in position B it does not.
                EXPECT_GT(belowCapture, 0);
            } else {
                EXPECT_EQ(belowCapture, 0);
            }
        }
    }
}

TEST(HorseFigures, BlankImageAtTheErasePointWipesEveryFigure) {
    for (const DisplayCase& c : displayCases) {
        for (const Stride stride : {Stride::A, Stride::B}) {
            for (int number = 1; number <= 8; ++number) {
                SCOPED_TRACE(std::string(1, c.displayType) + (stride == Stride::A ? " A " : " B ") +
                             std::to_string(number));
                GraphicsScreen screen;
                const GraphicsImage image = makeAlone(c.displayType, stride, number, &screen);
                // Without this an undrawn figure would pass, as its screen would be empty anyway.
                EXPECT_GT(litCount(image), 0);
                EXPECT_EQ(litCount(screen), 0);
            }
        }
    }
}

// The rows above the horse's back hold its number (and the same neck and
// strokes in both positions): a horse's number reads alike in both
// positions and unlike every other horse's.
TEST(HorseFigures, NumberAboveTheBackIsTheSameInBothPositionsAndDiffersBetweenHorses) {
    for (const DisplayCase& c : displayCases) {
        SCOPED_TRACE(c.displayType);
        // The rows kept are those from the capture's top down to the one above the back: 50 - 44 =
        // 6 and 50 - 39 = 11.
        const int rowsAboveBack = c.displayType == 'c' ? 6 : 11;  // back at y 50, capture from y 44 / 39
        auto topRows = [&](const GraphicsImage& image) {
            // Pixels lie row after row, so the top rows are simply the first rowsAboveBack * width
            // bytes, 6 * 49 = 294 on 'c'.
            return std::vector<std::uint8_t>(image.pixels.begin(), image.pixels.begin() + rowsAboveBack * image.width);
        };
        std::vector<std::vector<std::uint8_t>> numbers;
        for (int number = 1; number <= 8; ++number) {
            SCOPED_TRACE(number);
            const auto a = topRows(makeAlone(c.displayType, Stride::A, number));
            EXPECT_EQ(a, topRows(makeAlone(c.displayType, Stride::B, number)));
            // Comparing with the earlier horses only is enough, since by horse 8 every pair has
            // been met once.
            for (const auto& other : numbers) EXPECT_NE(a, other);
            numbers.push_back(a);
        }
    }
}

// Reads a binary PBM: a text header, then rows of packed bits, highest bit leftmost, with each row
// padded to a whole byte. Problems are reported with EXPECT because gtest's ASSERT macros return
// without a value and cannot be used in a function that returns one.
GraphicsScreen readPbm(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int width = 0, height = 0;
    in >> magic >> width >> height;
    // Takes exactly the one whitespace character that ends the header. Skipping more could swallow
    // pixel bytes that happen to have the value of a blank or line end.
    in.get();
    GraphicsScreen screen;
    screen.width = width;
    screen.height = height;
    // The size must be set first, so that the screen is cleared at the file's dimensions.
    clearGraphics(screen);
    for (int y = 0; y < height; ++y)
        for (int byteStart = 0; byteStart < width; byteStart += 8) {
            const int byte = in.get();
            // The width test drops the padding bits. With a width of 20 the third byte starts at
            // 16 and only its first four bits are pixels.
            for (int bit = 0; bit < 8 && byteStart + bit < width; ++bit)
                setPixel(screen, byteStart + bit, y, ((byte >> (7 - bit)) & 1) != 0);
        }
    EXPECT_EQ(magic, "P4");
    // Reading just up to the last byte leaves the stream good, while a file that is missing or too
    // short makes this fail.
    EXPECT_TRUE(in.good()) << file;
    return screen;
}

std::vector<GraphicsScreen> readFrames(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
    // A directory is listed in no particular order, so the frames are put in sequence by name. The
    // tests index them by pause and rely on the names sorting in the order the frames were saved.
    std::sort(files.begin(), files.end());
    std::vector<GraphicsScreen> frames;
    for (const auto& file : files) frames.push_back(readPbm(file));
    return frames;
}

// The title run from the jingle on, as start-up plays it.
struct TitleRun {
    explicit TitleRun(char displayType) : vm("", setupWithFrames()) {
        Game& game = *vm.game;
        setDisplayType(game.platform, displayType);
        // The music has to be queued before showTitle, because the tests check that the first
        // figure waits for it to end.
        playMusic(vm.platform, jingle);
        showTitle(game);
        trace = vm.trace();
        frames = readFrames(dir.path);
    }
    // Called while vm is still being constructed, so it may use dir but none of the members
    // declared after it.
    VirtualMachineSetup setupWithFrames() const {
        VirtualMachineSetup setup;
        setup.framesDir = dir.path;
        return setup;
    }
    // Must stay declared before vm: members are initialized in this order, and vm's setup reads
    // dir.path. It also makes the directory outlive the machine on destruction.
    ScratchDir dir;
    VirtualGame vm;
    std::vector<Json> trace;
    std::vector<GraphicsScreen> frames;
};

// When the queue is empty again after the given play events, scheduled back to back.
double musicEnd(const std::vector<Json>& plays) {
    double end = 0;
    for (const Json& play : plays) {
        // A play starts when it is issued or when the queue runs dry, whichever is later. Two
        // seconds of notes issued at 0 and half a second issued at 1 end at 2.5; a further play at
        // 5 would start at 5.
        end = std::max(end, play["t"].number());
        for (const Json& note : play["notes"].array()) end += note[2].number();
    }
    return end;
}

// Builds the 25 by 80 text screen the title should leave. Each row adds up to 80 characters: 14 +
// 50 + 16 for the borders, 14 + 1 + 48 + 1 + 16 for the sides.
std::vector<std::string> titleRows() {
    std::vector<std::string> rows(25, std::string(80, ' '));
    const std::string border = std::string(14, ' ') + std::string(50, '*') + std::string(16, ' ');
    rows[0] = border;
    for (int row = 2; row <= 20; ++row)
        rows[row - 1] = std::string(14, ' ') + "*" + std::string(48, ' ') + "*" + std::string(16, ' ');
    rows[20] = border;
    // Rows are given counting from 1, as on the screen, while index 31 is column 32. The text
    // replaces as many characters as it has, so the row keeps its length.
    auto word = [&](int row, const std::string& text) { rows[row - 1].replace(31, text.size(), text); };
    word(3, "HOOFBEAT !");
    word(4, "********");
    word(7, "HORSERACE");
    word(8, "---------");
    word(10, "SIMULATION");
    word(11, "----------");
    word(13, "   GAME ");
    word(14, "   ---- ");
    return rows;
}

TEST(Title, PausesAndMusicComeInTheirOrder) {
    for (const DisplayCase& c : displayCases) {
        SCOPED_TRACE(c.displayType);
        const TitleRun run(c.displayType);
        std::vector<std::string> order;
        for (const Json& event : run.trace) {
            const std::string& ev = event["ev"].str();
            // to_string gives six decimals, so 0.25 becomes "0.250000" and is cut to "0.25".
            if (ev == "pause")
                order.push_back("pause " + std::to_string(event["seconds"].number()).substr(0, 4));
            else if (ev == "play")
                order.push_back("play " + event["music"].str());
            else if (ev == "mode")
                order.push_back("mode " + event["mode"].str());
            else
                order.push_back(ev);
        }
        // Any other kind of event goes into the order under its own name, so an unexpected one
        // breaks the comparison as surely as a missing one.
        std::vector<std::string> expected = {"play " + std::string(jingle), std::string("mode ") + c.displayType,
                                             "pause 0.25"};
        for (int number = 1; number <= 8; ++number) {
            expected.push_back("pause 0.20");
            expected.push_back("play " + std::string(clickA));
            expected.push_back("pause 0.20");
            expected.push_back("play " + std::string(clickB));
        }
        for (const std::string_view s : {bugle1, bugle2}) expected.push_back("play " + std::string(s));
        expected.push_back("mode text");
        expected.push_back("pause 0.50");
        EXPECT_EQ(order, expected);

        // The first figure waits for the jingle; the text screen waits for the bugle call.
        const auto plays = eventsOf(run.trace, "play");
        const auto pauses = eventsOf(run.trace, "pause");
        const auto modes = eventsOf(run.trace, "mode");
        // One opening pause, two for each of eight horses and one on the text screen make 18. Both
        // size checks stop the test before the indexing below could run past the end.
        ASSERT_EQ(pauses.size(), 18u);
        ASSERT_EQ(modes.size(), 2u);
        EXPECT_NEAR(pauses[1]["t"].number(), musicEnd({plays.front()}), 1e-5);
        // Shows that the wait was for the music, and not merely for the opening quarter second to
        // pass.
        EXPECT_GT(pauses[1]["t"].number(), pauses[0]["t"].number() + 0.25);
        EXPECT_NEAR(modes[1]["t"].number(), musicEnd(plays), 1e-5);
    }
}

TEST(Title, FinalFrameShowsBothColumnsAndTheFrame) {
    for (const DisplayCase& c : displayCases) {
        SCOPED_TRACE(c.displayType);
        const TitleRun run(c.displayType);
        const HorseImages& images = run.vm.game->images;
        EXPECT_EQ(images.blank.width, c.blankWidth);
        EXPECT_EQ(images.blank.height, c.blankHeight);
        EXPECT_EQ(litCount(images.blank), 0);
        for (int number = 1; number <= 8; ++number) {
            SCOPED_TRACE(number);
            const auto k = static_cast<std::size_t>(number - 1);
            // The title makes its sixteen images one after another, so a match with images made
            // alone shows that none carries traces of those before it.
            EXPECT_EQ(images.strideA[k].pixels, makeAlone(c.displayType, Stride::A, number).pixels);
            EXPECT_EQ(images.strideB[k].pixels, makeAlone(c.displayType, Stride::B, number).pixels);
        }

        // A frame at every pause on the graphics screen and one as it is left.
        ASSERT_EQ(run.frames.size(), 18u);
        EXPECT_EQ(litCount(run.frames.front()), 0);

        // Each pause shows the horses put so far and an empty capture area;
        // the last frame adds the title's frame and words.
        GraphicsScreen expected = makeGraphicsScreen(c.displayType);
        for (int number = 1; number <= 8; ++number) {
            SCOPED_TRACE(number);
            const auto k = static_cast<std::size_t>(number - 1);
            const int y = (number - 1) * c.rowStep;
            // Frame 0 is the opening pause, so horse k + 1 has frames 2k + 1 and 2k + 2. The first
            // is compared before its A image is put and the second before its B image; for horse 8
            // these are frames 15 and 16, leaving 17 as the last.
            EXPECT_TRUE(run.frames[2 * k + 1].pixels == expected.pixels);
            putImage(expected, images.strideA[k], 0, y);
            EXPECT_TRUE(run.frames[2 * k + 2].pixels == expected.pixels);
            putImage(expected, images.strideB[k], c.secondColumnX, y);
        }
        const std::vector<std::string> rows = titleRows();
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                const char ch = rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
                // Blank cells are not drawn, so any part of a horse beneath them has to be still
                // visible in the last frame.
                if (ch != ' ') drawTextCell(expected, row, column, static_cast<unsigned char>(ch));
            }
        EXPECT_TRUE(run.frames.back().pixels == expected.pixels);
    }
}

TEST(HorseFigures, TheIconIsTheFigureFillingItsSquare) {
    for (int size : {32, 64, 128}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> icon = horseIcon(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
        // The bounds start inside out, so an icon with no figure leaves left at size and fails the
        // first check.
        int left = size, right = -1, top = size, bottom = -1;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (icon[static_cast<std::size_t>(y * size + x)] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // Across it spans the square but a pixel each side; down it keeps the figure's shape.
        EXPECT_EQ(left, 1);
        EXPECT_GE(right, size - 3);
        EXPECT_LE(right, size - 2);
        EXPECT_GT(top, 0);
        EXPECT_LT(bottom, size - 1);
        EXPECT_GT(bottom - top, size / 4);
    }
}

// The desktop's icon: the plain icon's figure drawn inside the outline's
// width, every figure pixel ringed by outline or figure to that width, and
// the rest, corners included, clear.
TEST(HorseFigures, TheDesktopIconIsTheFigureInItsOutlineOnAClearSquare) {
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        const int width = iconOutlineWidth(size);
        // The limit is 1 at size 16, 2 at 32, 3 at 48 and 16 at 256.
        EXPECT_TRUE(width >= 1 && width <= std::max(1, size / 16)) << width;
        const std::vector<IconPixel> icon = outlinedHorseIcon(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
        const int inner = size - 2 * width;
        // The plain icon made at the inner size is the reference. At size 32 with an outline of 2
        // it is 28 pixels square and sits 2 pixels in from the top and left.
        const std::vector<std::uint8_t> figure = horseIcon(inner);
        auto at = [&](int x, int y) { return icon[static_cast<std::size_t>(y * size + x)]; };
        int figurePixels = 0, outlinePixels = 0, ringBroken = 0, figureMoved = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const bool inFigure = x >= width && y >= width && x < size - width && y < size - width &&
                                      figure[static_cast<std::size_t>((y - width) * inner + x - width)] != 0;
                // Counts a difference either way, a figure pixel missing as well as one too many.
                // Mismatches are totalled and checked after the loops, so a wrong icon gives one
                // failure and not thousands.
                figureMoved += inFigure != (at(x, y) == IconPixel::Figure);
                figurePixels += at(x, y) == IconPixel::Figure;
                outlinePixels += at(x, y) == IconPixel::Outline;
                if (at(x, y) != IconPixel::Figure) continue;
                // The ring is a square that includes the diagonals. Its reads stay within the icon
                // because figure pixels belong at least width away from every edge.
                for (int dy = -width; dy <= width; ++dy)
                    for (int dx = -width; dx <= width; ++dx) ringBroken += at(x + dx, y + dy) == IconPixel::Clear;
            }
        EXPECT_EQ(figureMoved, 0);
        EXPECT_EQ(ringBroken, 0);
        EXPECT_GT(figurePixels, size);
        EXPECT_GT(outlinePixels, figurePixels / 4);
        // The first pair is spelled out to give the list its type; the bare braces after it depend
        // on that.
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(at(x, y), IconPixel::Clear);
    }
}

}  // namespace
}  // namespace hoofbeat
