/*
 * Drives the simulated machine on a virtual clock and checks what it leaves behind: screen cells,
 * waiting keys, queued notes, elapsed time, trace events and printed lines. The screen and
 * keyboard tests work on bare structures; the others build a VirtualGame, whose platform takes the
 * calls and whose backend supplies the time. Waiting moves that clock, which starts at 0, so now()
 * gives the length of a wait. Screen rows and columns count from 1, while the rows in a trace
 * event are indexed from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ui/screen.h"
#include "machine/keyboard_buffer.h"
#include "machine/text_screen.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

// After column 80 the wrap stays pending until another character comes. A line end in that state
// uses it up, so the cursor stands on row 2 and not on row 3.
TEST(TextScreen, FullRowThenLineEndMovesDownOneRow) {
    TextScreen screen;
    clearText(screen);
    for (int i = 0; i < textColumns; ++i) putCharacter(screen, '-');
    endLine(screen);
    EXPECT_EQ(screen.row, 2);
    EXPECT_EQ(screen.column, 1);
    putCharacter(screen, 'x');
    EXPECT_EQ(rowText(screen, 2), "x" + std::string(79, ' '));
}

// The letters a and b fill columns 79 and 80 of row 25; c needs a new row, so everything moves up
// one and c lands in column 1. The line end scrolls once more, which takes ab to row 23 while the
// cursor stays on row 25.
TEST(TextScreen, WritingPastColumn80WrapsAndPastRow25Scrolls) {
    TextScreen screen;
    clearText(screen);
    moveCursor(screen, 25, 79);
    for (char ch : std::string("abc")) putCharacter(screen, static_cast<unsigned char>(ch));
    EXPECT_EQ(rowText(screen, 24), std::string(78, ' ') + "ab");
    EXPECT_EQ(rowText(screen, 25), "c" + std::string(79, ' '));
    endLine(screen);
    EXPECT_EQ(rowText(screen, 23), std::string(78, ' ') + "ab");
    EXPECT_EQ(screen.row, 25);
}

// Sum of the lengths of the first count notes of a string, as the queue plays them.
double lengthOfFirst(std::string_view music, std::size_t count) {
    // The fresh state keeps settings of an earlier string out of the sum. A count beyond the last
    // note gives the whole length.
    MusicState state;
    auto notes = parseMusic(state, music);
    double total = 0;
    for (std::size_t i = 0; i < count && i < notes.size(); ++i) total += notes[i].length;
    return total;
}

std::string hundredNotes() {
    std::string music = "mb t120 l4 ";
    for (int i = 0; i < 100; ++i) music += "c";
    return music;
}

// Text is written a row's part at a time; it must land, wrap and scroll as
// one character after another does.
TEST(TextScreen, TextWritesAsItsCharactersOneByOne) {
    struct Case {
        int row, column;
        std::size_t length;
    };
    // From 24,70 the 200 characters go 11, 80, 80 and 29 to a row and scroll twice. {25, 1, 80}
    // and {25, 50, 31} stop exactly on column 80 with the wrap still pending, and 2000 from the
    // last cell replace the whole screen.
    const Case cases[] = {{1, 1, 0},   {1, 1, 80},   {3, 79, 5},     {3, 80, 1},  {24, 70, 200},
                          {25, 1, 80}, {25, 50, 31}, {25, 80, 2000}, {10, 1, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.row << "," << c.column << " length " << c.length);
        TextScreen bulk;
        clearText(bulk);
        // Each row gets its own letter, b for row 1 up to z for row 25, so a row scrolled to the
        // wrong place shows.
        for (int row = 1; row <= textRows; ++row) bulk.cells[static_cast<std::size_t>(row - 1)].fill('a' + row);
        moveCursor(bulk, c.row, c.column);
        TextScreen single = bulk;
        std::string text;
        // The 43 characters from 0 to Z repeat out of step with the 80 columns, so neighbouring
        // rows of text differ.
        for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('0' + i % 43);
        putText(bulk, text);
        for (char ch : text) putCharacter(single, static_cast<unsigned char>(ch));
        EXPECT_EQ(bulk.cells, single.cells);
        EXPECT_EQ(bulk.row, single.row);
        EXPECT_EQ(bulk.column, single.column);
    }
}

// Fifteen keys wait in order; those typed while it is full are lost, and
// once keys are taken there is room again, as often as it goes round.
TEST(KeyboardBuffer, KeepsFifteenKeysTypedAheadInOrderAndLosesTheRest) {
    KeyboardBuffer buffer;
    EXPECT_TRUE(buffer.empty());
    buffer.push("abcdefghijklmnopqrstuvwxyz");
    std::string taken;
    while (!buffer.empty()) taken += static_cast<char>(buffer.pop());
    EXPECT_EQ(taken, "abcdefghijklmno");
    // Each round keeps 15 of the first 18 keys and loses GHI. Taking four then makes room for four
    // of the next five, so ! is lost.
    for (int round = 0; round < 3; ++round) {
        buffer.push("123456789");
        buffer.push("ABCDEFGHI");
        taken.clear();
        for (int i = 0; i < 4; ++i) taken += static_cast<char>(buffer.pop());
        buffer.push("\r\xE9\b\x1b!");
        while (!buffer.empty()) taken += static_cast<char>(buffer.pop());
        EXPECT_EQ(taken, "123456789ABCDEF\r\xE9\b\x1b") << round;
    }
}

// Text that came at once is kept whole, after the keys waiting and before
// those that come next, which find the buffer full until it is taken.
TEST(KeyboardBuffer, TextThatCameAtOnceIsKeptWhole) {
    KeyboardBuffer buffer;
    buffer.push("ab");
    const std::string name(60, 'n');
    // Text pushed this way is not held to fifteen places: 2 waiting keys and 61 characters make 63
    // to take.
    buffer.pushText(name + "\r");
    buffer.push("lost");
    std::string taken;
    while (!buffer.empty()) taken += static_cast<char>(buffer.pop());
    EXPECT_EQ(taken, "ab" + name + "\r");
    buffer.push("kept");
    taken.clear();
    while (!buffer.empty()) taken += static_cast<char>(buffer.pop());
    EXPECT_EQ(taken, "kept");
}

TEST(MusicQueue, LongBackgroundStringReturnsOnceItsLastNoteHasRoom) {
    VirtualGame vg;
    playMusic(vg.platform, hundredNotes());
    // 32 places: the 100th entry finds room when the 68th has finished.
    EXPECT_NEAR(vg.backend.now(), lengthOfFirst(hundredNotes(), 68), 1e-9);
    // At 34 s, 68 notes of 0.5 s have finished, and the other 32 fill the queue.
    EXPECT_EQ(entriesLeft(vg.platform.music, vg.backend.now()), 32);
}

TEST(MusicQueue, WaitForMusicLeavesAtMostNEntries) {
    VirtualGame vg;
    playMusic(vg.platform, "mb t120 l4 cdefgabcdefg");  // 12 quarter notes of 0.5 s
    // Five left of twelve means seven played, 7 * 0.5 = 3.5 s. The call to playMusic took no time,
    // as twelve notes fit the queue.
    waitForMusic(vg.platform, 5);
    EXPECT_NEAR(vg.backend.now(), 3.5, 1e-9);
    waitForMusic(vg.platform, 0);
    EXPECT_NEAR(vg.backend.now(), 6.0, 1e-9);
    EXPECT_EQ(entriesLeft(vg.platform.music, vg.backend.now()), 0);
}

TEST(MusicQueue, ForegroundStringWaitsForItsEnd) {
    VirtualGame vg;
    playMusic(vg.platform, "mf t120 l4 cc");
    EXPECT_NEAR(vg.backend.now(), 1.0, 1e-9);
}

TEST(MusicQueue, BeepAndTonesQueueBehindTheMusic) {
    VirtualGame vg;
    playMusic(vg.platform, "mb t120 l4 c");
    bell(vg.platform);
    playTone(vg.platform, 440, 5);
    const auto& entries = vg.platform.music.entries;
    ASSERT_EQ(entries.size(), 3u);
    // The quarter note ends at 0.5 s and the bell lasts 0.25 s, so the tone starts at 0.75 s.
    EXPECT_NEAR(entries[1].start, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(entries[1].note.hz, 800);
    EXPECT_NEAR(entries[2].start, 0.75, 1e-9);
    EXPECT_NEAR(entries[2].note.length, 5 / timerTicksPerSecond, 1e-9);
    EXPECT_DOUBLE_EQ(vg.backend.now(), 0);  // nothing waited
}

TEST(Pause, LastsWholeTimerTicks) {
    struct Case {
        double seconds;
        double ticks;
    };
    // The pause is rounded to the nearest tick, at a little over 18 ticks a second: 0.195 s is
    // just above 3.5 ticks and lasts 4, while 0.0273 s is just under half a tick and takes no
    // time.
    for (Case c : {Case{2, 36}, Case{0.5, 9}, Case{0.03, 1}, Case{0.024, 0}, Case{0.195, 4}, Case{0.0273, 0}}) {
        VirtualGame vg;
        pauseSeconds(vg.platform, c.seconds);
        EXPECT_NEAR(vg.backend.now(), c.ticks / timerTicksPerSecond, 1e-12) << c.seconds;
    }
}

TEST(Trace, RecordsPlaysPausesKeysAndTheScreenAtEachWait) {
    VirtualGame vg("k");
    printAt(vg.platform, 2, 3, "HELLO");
    pauseSeconds(vg.platform, 1);
    playMusic(vg.platform, "mb l4 c");
    waitForKey(vg.platform);
    auto trace = vg.trace();
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0]["ev"].str(), "pause");
    EXPECT_DOUBLE_EQ(trace[0]["seconds"].number(), 1);
    EXPECT_EQ(trace[1]["ev"].str(), "play");
    EXPECT_EQ(trace[1]["notes"].size(), 1u);
    EXPECT_EQ(trace[2]["ev"].str(), "input");
    EXPECT_EQ(trace[2]["kind"].str(), "key");
    EXPECT_EQ(trace[2]["screen"].size(), 25u);
    EXPECT_EQ(trace[2]["screen"][1].str(), "  HELLO" + std::string(73, ' '));
    EXPECT_EQ(trace[2]["cursor"][0].number(), 3);
    EXPECT_EQ(trace[2]["cursor"][1].number(), 1);
    EXPECT_EQ(trace[2]["mode"].str(), "text");
    EXPECT_EQ(trace[3]["ev"].str(), "key");
    EXPECT_EQ(trace[3]["key"].str(), "k");
    // The pause event carries the second that was asked for, but the clock moved by 18 whole
    // ticks. The background note adds nothing.
    EXPECT_NEAR(trace[3]["t"].number(), 18 / timerTicksPerSecond, 1e-3);
}

TEST(Trace, ScreenOfTheGraphicsModeHoldsTheTextPrintedSinceItWasCleared) {
    VirtualGame vg("k");
    printAt(vg.platform, 1, 1, "TEXT SCREEN");
    setDisplayType(vg.platform, 'h');
    setScreenMode(vg.platform, ScreenMode::Graphics);
    printAtContinued(vg.platform, 23, 25, "A N D");
    waitForKey(vg.platform);
    auto input = eventsOf(vg.trace(), "input").at(0);
    EXPECT_EQ(input["mode"].str(), "h");
    EXPECT_EQ(input["screen"][0].str(), std::string(80, ' '));
    EXPECT_EQ(input["screen"][22].str(), std::string(24, ' ') + "A N D" + std::string(51, ' '));
    // Cells are 9 by 14 pixels here, so column 25 of row 23 starts at x 24 * 9, y 22 * 14. One lit
    // pixel of the two shows that the A was drawn as well as recorded.
    EXPECT_TRUE(pixelAt(vg.platform.graphics, 24 * 9 + 1, 22 * 14 + 5) ||
                pixelAt(vg.platform.graphics, 24 * 9 + 2, 22 * 14 + 6));
}

TEST(Printer, CountsLinesAndFormFeedsAndFailsTheChosenOperations) {
    VirtualMachineSetup setup;
    // Operations count from 1, lines and form feeds together, and a failed one counts too: the
    // second line and the second form feed fail, and the repeated line is operation 5.
    setup.failingPrinterOps = {2, 4};
    VirtualGame vg("", setup);
    EXPECT_TRUE(printerLine(vg.platform, "one"));
    EXPECT_FALSE(printerLine(vg.platform, "two"));
    EXPECT_TRUE(printerFormFeed(vg.platform));
    EXPECT_FALSE(printerFormFeed(vg.platform));
    EXPECT_TRUE(printerLine(vg.platform, "two"));
    EXPECT_EQ(vg.backend.printed(), (std::vector<std::string>{"one", "\f", "two"}));
    auto fails = eventsOf(vg.trace(), "printer_fail");
    ASSERT_EQ(fails.size(), 2u);
    EXPECT_EQ(fails[0]["op"].number(), 2);
    EXPECT_EQ(fails[1]["op"].number(), 4);
}

}  // namespace
}  // namespace hoofbeat::test
