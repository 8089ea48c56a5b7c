/*
 * Feeds drawing strings to drawMacro and checks the position and scale left in DrawState and the
 * pixels lit on the screen. The table tests draw the expected lines on a second screen with
 * drawLine and compare the two, with a separately stated pixel count as a check on drawLine
 * itself. The other tests cover huge numbers, random bytes, and a whole horse figure that must fit
 * the rectangles used to capture and erase it. A DrawState carries over from string to string, so
 * the order of the strings in a case matters.
 */
#include "machine/draw_macro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/graphics_screen.h"

namespace hoofbeat {
namespace {

struct Segment {
    int x0, y0, x1, y1;
};

struct MacroCase {
    const char* name;
    std::vector<std::string> strings;  // run one after the other with one state
    DrawState expected;
    std::vector<Segment> lines;  // exactly what must be lit
    // Pixels shared by two lines count once. In the case for n, the strokes of 6 and 3 pixels meet
    // at the start point and light 8.
    int litPixels;
};

int litCount(const GraphicsScreen& screen) {
    return static_cast<int>(std::count(screen.pixels.begin(), screen.pixels.end(), std::uint8_t{1}));
}

void expectState(const DrawState& actual, const DrawState& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.scale, expected.scale);
}

void runCases(const std::vector<MacroCase>& cases) {
    for (const MacroCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsScreen screen = makeGraphicsScreen('c');
        // A default state starts at 0,0 with scale 4, at which one unit is one pixel; cases that
        // set neither rely on this.
        DrawState state;
        for (const std::string& text : c.strings) drawMacro(screen, state, text);
        expectState(state, c.expected);

        GraphicsScreen expected = makeGraphicsScreen('c');
        // Segments are absolute screen points with the scale already applied, so an error in
        // drawMacro's scaling cannot repeat itself in the expected picture.
        for (const Segment& line : c.lines) drawLine(expected, line.x0, line.y0, line.x1, line.y1);
        EXPECT_EQ(litCount(screen), c.litPixels);
        EXPECT_TRUE(screen.pixels == expected.pixels);
    }
}

// A sign on x makes the whole move relative: each distance is multiplied by the scale, divided by
// 4 and cut toward zero. Under s3, m-3,-5 gives -9/4 and -15/4, so -2 and -3, and ends at 98,97.
// Without a sign on x the point is absolute and unscaled, even when y has a sign.
TEST(DrawMacro, MovesScalesAndPrefixes) {
    // A line may leave the screen while the state keeps the true end: from 10,10 to 14,-3 only
    // rows 0 to 10 are lit, hence 11 pixels. In the case of single letters, a letter without a
    // number moves one unit, which is 2 pixels under s8, and e, f, g and h go diagonally up right,
    // down right, down left and up left.
    runCases({
        {"m+0,1 under s8 moves 2 down and lights 3",
         {"s8 bm 100,100", "m+0,1"},
         {100, 102, 8},
         {{100, 100, 100, 102}},
         3},
        {"blank move then one line under s4",
         {"s4 bm 100,100", "bm-10,-5", "m+15,3"},
         {105, 98, 4},
         {{90, 95, 105, 98}},
         16},
        {"scale kept by a later string", {"s8 bm 200,50", "m+2,1"}, {204, 52, 8}, {{200, 50, 204, 52}}, 5},
        {"absolute move draws, unscaled", {"s8 bm 10,10", "m 20,30"}, {20, 30, 8}, {{10, 10, 20, 30}}, 21},
        {"absolute move with a signed y", {"bm 10,10 m 14,-3"}, {14, -3, 4}, {{10, 10, 14, -3}}, 11},
        {"absolute move is a line from the start point", {"m 3,0"}, {3, 0, 4}, {{0, 0, 3, 0}}, 4},
        {"s3 negative cut toward zero", {"s3 bm 100,100 m-3,-5"}, {98, 97, 3}, {{100, 100, 98, 97}}, 4},
        {"s3 below one pixel stays put", {"s3 bm 100,100 m-1,+1"}, {100, 100, 3}, {{100, 100, 100, 100}}, 1},
        {"s5 mixed signs cut toward zero", {"s5 bm 100,100 m+3,-1"}, {103, 99, 5}, {{100, 100, 103, 99}}, 4},
        {"s5 y without sign is relative too", {"s5 bm 100,100 m-3,1"}, {97, 101, 5}, {{100, 100, 97, 101}}, 4},
        {"letters case-free, blanks inside",
         {"S8 BM 1 00 , 5 0", "M + 2 , - 1"},
         {104, 48, 8},
         {{100, 50, 104, 48}},
         5},
        {"bm +23,-3 with a blank after the m", {"bm 100,100", "bm +23,-3"}, {123, 97, 4}, {}, 0},
        {"b applies to the next move only", {"bm 100,100 bm+5,0 m+5,0"}, {110, 100, 4}, {{105, 100, 110, 100}}, 6},
        {"n returns to the start point",
         {"bm 100,100 nm+0,-5 m+2,0"},
         {102, 100, 4},
         {{100, 100, 100, 95}, {100, 100, 102, 100}},
         8},
        {"u d l r e f g h, scaled",
         {"s8 bm 100,100 r3 d u2 l e f g h"},
         {104, 98, 8},
         {{100, 100, 106, 100},
          {106, 100, 106, 102},
          {106, 102, 106, 98},
          {106, 98, 104, 98},
          {104, 98, 106, 96},
          {106, 96, 108, 98},
          {108, 98, 106, 100},
          {106, 100, 104, 98}},
         19},
        {"colour, angle and paint skipped",
         {"c1 a2 ta45 p1,1 bm 100,100 m+3,0 c0"},
         {103, 100, 4},
         {{100, 100, 103, 100}},
         4},
    });
}

TEST(DrawMacro, MalformedStringsChangeNothingOrOnlyWhatIsComplete) {
    // Each case first makes a blank move to this point, so a string that is ignored must leave
    // exactly this state and no lit pixel.
    const DrawState start{100, 100, 4};
    // Scales outside 1 to 255 leave the old one in force. An incomplete move is dropped without
    // ending the string: after "m+5", the move m+1,0 still draws to 101,100. The stray bytes need
    // an explicit length, because a string built from the bare literal would end at its leading
    // zero byte.
    runCases({
        {"m alone", {"bm 100,100", "m"}, start, {}, 0},
        {"sign without digits", {"bm 100,100", "m+"}, start, {}, 0},
        {"x without comma", {"bm 100,100", "m+5"}, start, {}, 0},
        {"comma without y", {"bm 100,100", "m+5,"}, start, {}, 0},
        {"y without x", {"bm 100,100", "m,5"}, start, {}, 0},
        {"y sign without digits", {"bm 100,100", "m 5,-"}, start, {}, 0},
        {"scale without number", {"bm 100,100", "s", "sx"}, start, {}, 0},
        {"scale out of range", {"bm 100,100", "s0 s256 s99999999999999999999"}, start, {}, 0},
        {"prefixes only", {"bm 100,100", "bbbbnnnb"}, start, {}, 0},
        {"stray bytes", {"bm 100,100", std::string("\x00\x01\xff\x80;=,+-.", 11)}, start, {}, 0},
        {"dropped move, then a good one", {"bm 100,100", "m+5 m+1,0"}, {101, 100, 4}, {{100, 100, 101, 100}}, 2},
        {"empty string", {"bm 100,100", ""}, start, {}, 0},
    });
}

TEST(DrawMacro, HugeNumbersNeitherWrapNorHang) {
    GraphicsScreen screen = makeGraphicsScreen('c');
    DrawState state;
    // The largest scale accepted, so that the multiplication is under as much strain as the
    // digits.
    state.scale = 255;
    drawMacro(screen, state, "bm 100,100 m+99999999999999999999999999,0");
    EXPECT_GT(state.x, screen.width);  // no wrap to a negative coordinate
    EXPECT_EQ(state.y, 100);
    // The line is cut at the right edge and lights columns 100 to 639.
    EXPECT_EQ(litCount(screen), 640 - 100);

    // The position starts far to the right, so a single move of like size might only bring it
    // back; after the second, x must be left of the screen.
    drawMacro(screen, state, "m-99999999999999999999999999,-99999999999999999");
    drawMacro(screen, state, "m-99999999999999999999999999,-99999999999999999");
    EXPECT_LT(state.x, 0);
    EXPECT_LT(state.y, 0);
    // The blank move puts the position far out first, so d and r add to coordinates that are
    // already huge.
    drawMacro(screen, state, "bm 99999999999999999,99999999999999999 d99999999999999 r99999999999999");
    EXPECT_GT(state.x, screen.width);
    EXPECT_GT(state.y, screen.height);
}

TEST(DrawMacro, RandomBytesNeverCrashOrLeaveTheStateUnsound) {
    constexpr char kAlphabet[] = "mMbBnNsSuUdDlLrReEfFgGhHcCaApPtTxX+-,;= 0123456789999\x01\xff";
    // The generator below would stay at zero if started there. A fixed seed gives the same strings
    // in each run, so a failure can be repeated.
    std::uint64_t seed = 0x2545F4914F6CDD1DULL;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    GraphicsScreen screen = makeGraphicsScreen('h');
    // One state serves all rounds, so later strings also start from whatever positions and scales
    // earlier ones left.
    DrawState state;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = static_cast<int>(next() % 40);
        for (int i = 0; i < length; ++i) {
            // About one character in eight is an arbitrary byte, zero included; the rest come from
            // the alphabet, so that many strings hold commands that can be carried out. The -1
            // leaves out the literal's closing zero.
            text.push_back(next() % 8 == 0 ? static_cast<char>(next() & 0xFF)
                                           : kAlphabet[next() % (sizeof kAlphabet - 1)]);
        }
        drawMacro(screen, state, text);
        ASSERT_GE(state.scale, 1) << text;
        ASSERT_LE(state.scale, 255) << text;
        // The 'h' screen is 720 by 348, and drawing must not resize its buffer however far out the
        // lines go.
        ASSERT_EQ(screen.pixels.size(), 720u * 348u);
    }
}

// The figure of horse 1 in its first gallop position, drawn as the title does.
constexpr const char* kFirstGallopBody[] = {
    " m+19,0  m+5,-4  m+1,0  m+1,-1  m+0,1  m+9,2  m-2,1  m-7,0  m-2,1",
    "m-1,1  m+0,1  m-2,2  m+10,5  bm-10,-5  m+0,3  m-5,3  bm+5,-6  m-18,0",
    "m-1,-1  m-2,+2  m-2,0  m-3,3  m+0,3  bm+6,-7  m+0,2  m-1,1  m+6,3",
    "bm-8,-5  m+0,-1  m-1,-1  m+0,-2  m-4,+4  bm+4,-4  m+1,0  m+2,-1",
    "bm +23,-3  m-4,0  bm+3,1  m-4,0  bm+3,1  m-4,0  bm-9,-4",
};
// Begins with a blank move from where the body's last string stops, so it has to be drawn straight
// after the body with the same state.
constexpr const char* kNumberOne = "bm+2,0  m+0,4";

TEST(DrawMacro, FirstGallopFigureFitsTheTitleRectangles) {
    struct Case {
        char displayType;
        const char* scaleString;
        int captureLeft, captureTop, captureRight, captureBottom;
        // How far the figure reaches below captureBottom: row 61 for 'c' and row 72 for 'h'.
        int rowsBelow;
        // The blank image is as high as the rows from captureTop to blankBottom and is put back at
        // eraseY. For 'c', rows 44 to 60 are 17, which from row 45 reach down to 61, the figure's
        // last row.
        int blankBottom, eraseX, eraseY;
    };
    const Case cases[] = {
        {'c', "s4 bm 200,50", 189, 44, 237, 60, 1, 60, 188, 45},
        {'h', "s8 bm 200,50", 178, 39, 272, 70, 2, 71, 178, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayType);
        GraphicsScreen screen = makeGraphicsScreen(c.displayType);
        // Captured before anything is drawn, so the image holds only dark pixels.
        const GraphicsImage blank = captureImage(screen, c.captureLeft, c.captureTop, c.captureRight, c.blankBottom);
        DrawState state;
        // Sets the scale and the start point; the strings that follow hold only relative moves and
        // depend on both.
        drawMacro(screen, state, c.scaleString);
        for (const char* body : kFirstGallopBody) drawMacro(screen, state, body);
        drawMacro(screen, state, kNumberOne);

        // The limits start inverted, so a screen with nothing lit fails the checks below.
        int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x)
                if (pixelAt(screen, x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(left, c.captureLeft - 1);
        EXPECT_LE(right, c.captureRight + 1);
        EXPECT_GE(top, c.captureTop);
        EXPECT_EQ(bottom, c.captureBottom + c.rowsBelow);
        EXPECT_GT(litCount(screen), 100);

        // The count falls to zero only if the blank image, put at the erase point, covers each
        // pixel of the figure.
        putImage(screen, blank, c.eraseX, c.eraseY);
        EXPECT_EQ(litCount(screen), 0) << "the blank image leaves part of the figure";
    }
}

}  // namespace
}  // namespace hoofbeat
