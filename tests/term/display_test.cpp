// The bytes that bring a terminal from one picture to the next.
#include <gtest/gtest.h>

#include "backends/term/term_display.h"

namespace hoofbeat {
namespace {

TermPicture blankText() {
    TextScreen text;
    clearText(text);
    return textPicture(text, false, TermCharacters::Unicode);
}

// A terminal with colours and synchronized updates, as terminfo gives them.
TermCapabilities ansiTerminal() {
    TermCapabilities ansi;
    // A terminfo parameter string: %i adds one to both parameters, so it is fed a row and column
    // counted from 0 and sends them counted from 1.
    ansi.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    ansi.clearAll = "\x1b[2J";
    ansi.textInk = "\x1b[0;37;40m";
    ansi.graphicsInk = "\x1b[0;97;40m";
    ansi.showCursor = "\x1b[?25h";
    ansi.hideCursor = "\x1b[?25l";
    ansi.beginUpdate = "\x1b[?2026h";
    ansi.endUpdate = "\x1b[?2026l";
    return ansi;
}

void put(TermPicture& picture, int row, int column, char32_t code) {
    // Cells lie row after row while row and column count from 1: row 25, column 80 of an 80-column
    // picture is 24 * 80 + 79 = 1999, the last cell.
    picture.cells[static_cast<std::size_t>((row - 1) * picture.columns + column - 1)] = code;
}

// Hiding the cursor opens every frame of the ansi terminal that is not empty, so a frame that
// wants it visible has to show it again at its end.
const std::string begin = "\x1b[?2026h\x1b[?25l";
const std::string end = "\x1b[?2026l";

TEST(TermDisplay, TheFirstFrameClearsAndDrawsWhatIsNotBlankThenNothingIsResent) {
    TermDisplay display(80, 25, ansiTerminal());
    TermPicture picture = blankText();
    put(picture, 1, 1, U'A');
    put(picture, 25, 79, U'\u2588');
    put(picture, 25, 80, U'B');
    // This cell directly follows the block, so no cursor move comes between them. In the expected
    // text the B stands in a literal of its own, because it would otherwise be read as one more
    // hex digit of \x88.
    EXPECT_EQ(display.draw(picture), begin +
                                         "\x1b[0;37;40m\x1b[2J\x1b[1;1HA\x1b[25;79H\xE2\x96\x88"
                                         "B" +
                                         end);
    EXPECT_EQ(display.draw(picture), "");
}

TEST(TermDisplay, OnlyTheChangedStretchesOfChangedRowsAreSent) {
    struct Case {
        std::vector<std::array<int, 2>> changed;  // cells that become 'x'
        std::string sent;
    };
    // A gap of up to six unchanged cells is written again, as between columns 10 and 17; from
    // seven on, as between 10 and 18, the cursor is moved. The move to 5;18 is itself seven bytes
    // long.
    const std::vector<Case> cases = {
        {{{5, 10}}, "\x1b[5;10Hx"},
        // Short gaps are sent again, long ones jumped over.
        {{{5, 10}, {5, 13}}, "\x1b[5;10Hx  x"},
        {{{5, 10}, {5, 17}}, "\x1b[5;10Hx      x"},
        {{{5, 10}, {5, 18}}, "\x1b[5;10Hx\x1b[5;18Hx"},
        {{{2, 80}, {24, 1}}, "\x1b[2;80Hx\x1b[24;1Hx"},
    };
    for (const Case& c : cases) {
        TermDisplay display(80, 25, ansiTerminal());
        TermPicture picture = blankText();
        // The first frame clears and draws everything, so it is taken out of the way here and the
        // next draw returns the changes alone.
        display.draw(picture);
        for (auto [row, column] : c.changed) put(picture, row, column, U'x');
        EXPECT_EQ(display.draw(picture), begin + c.sent + end);
    }
}

TEST(TermDisplay, TheCursorGoesWhereALineIsTyped) {
    TermDisplay display(80, 25, ansiTerminal());
    TermPicture picture = blankText();
    display.draw(picture);
    picture.cursor = std::array<int, 2>{12, 30};
    EXPECT_EQ(display.draw(picture), begin + "\x1b[12;30H\x1b[?25h" + end);
    put(picture, 12, 30, U'7');
    picture.cursor = std::array<int, 2>{12, 31};
    // The cursor is placed explicitly although writing the 7 has already left it in column 31.
    EXPECT_EQ(display.draw(picture), begin + "\x1b[12;30H7\x1b[12;31H\x1b[?25h" + end);
    picture.cursor.reset();
    // Taking the cursor away changes no cell, but a frame is still sent, since its opening bytes
    // are what hide the cursor.
    EXPECT_EQ(display.draw(picture), begin + end);
}

TEST(TermDisplay, ALargerTerminalHasThePictureInItsMiddle) {
    TermDisplay display(101, 30, ansiTerminal());
    TermPicture picture = blankText();
    put(picture, 1, 1, U'A');
    picture.cursor = std::array<int, 2>{25, 80};
    // The spare room is halved and rounded down: 101 - 80 leaves 10 columns on the left and 30 -
    // 25 leaves 2 rows above. Cell 1;1 therefore lands on 3;11 and the cursor at 25;80 on 27;90.
    EXPECT_EQ(display.draw(picture), begin + "\x1b[0;37;40m\x1b[2J\x1b[3;11HA\x1b[27;90H\x1b[?25h" + end);
}

TEST(TermDisplay, ASmallerTerminalAsksForRoomOnceAndAResizeRedrawsAll) {
    // One row too few is enough for the picture not to fit.
    TermDisplay display(80, 24, ansiTerminal());
    TermPicture picture = blankText();
    put(picture, 3, 3, U'A');
    EXPECT_FALSE(display.fits(picture));
    const std::string asking = display.draw(picture);
    EXPECT_EQ(asking, begin + "\x1b[0;37;40m\x1b[2J\x1b[1;1H" +
                          "HOOFBEAT needs a terminal of 80 x 25; please make this one larger." + end);
    EXPECT_EQ(display.draw(picture), "");
    display.resize(40, 30);
    // The new size makes the request go out again, cut at 40 characters so that it stays within
    // the row.
    EXPECT_EQ(display.draw(picture),
              begin + "\x1b[0;37;40m\x1b[2J\x1b[1;1H" + "HOOFBEAT needs a terminal of 80 x 25; pl" + end);
    display.resize(80, 25);
    EXPECT_TRUE(display.fits(picture));
    // After a resize nothing on the terminal is taken as known, so the frame starts with ink and
    // clearing and sends the A, although the picture has not changed since the first draw.
    EXPECT_EQ(display.draw(picture), begin + "\x1b[0;37;40m\x1b[2J\x1b[3;3HA" + end);
}

TEST(TermDisplay, GraphicsAreWhiteAndASwitchOfScreensRedrawsAll) {
    TermDisplay display(80, 25, ansiTerminal());
    TermPicture text = blankText();
    put(text, 2, 2, U'T');
    display.draw(text);
    TermPicture graphics = text;
    // The cells are the same in both pictures; the flag alone forces the redraw, because text
    // already on the terminal keeps its old ink.
    graphics.graphics = true;
    EXPECT_EQ(display.draw(graphics), begin + "\x1b[0;97;40m\x1b[2J\x1b[2;2HT" + end);
    EXPECT_EQ(display.draw(text), begin + "\x1b[0;37;40m\x1b[2J\x1b[2;2HT" + end);
}

// A terminal without colours or synchronized updates gets neither, only
// its own cursor moves and clearing.
TEST(TermDisplay, ATerminalGetsOnlyWhatItHas) {
    TermCapabilities plain;
    plain.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    plain.clearAll = "\x1b[H\x1b[J";
    TermDisplay display(80, 25, plain);
    TermPicture picture = blankText();
    put(picture, 2, 3, U'A');
    picture.graphics = true;
    // Capabilities left unset add no bytes, so the frame is just the clearing, the move and the
    // cell; below, a new cursor place is the bare move.
    EXPECT_EQ(display.draw(picture), "\x1b[H\x1b[J\x1b[2;3HA");
    picture.cursor = std::array<int, 2>{4, 5};
    EXPECT_EQ(display.draw(picture), "\x1b[4;5H");
}

}  // namespace
}  // namespace hoofbeat
