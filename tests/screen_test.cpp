/*
 * Keys scripted into a VirtualGame stand in for a player: the tests pass its platform to the
 * screen functions, which take those keys, print and move the text cursor. Results are read back
 * as returned values, as rows padded to 80 columns, and as "beep", "key" and "input" events in the
 * trace. Rows and columns count from 1 in the calls, while the trace's screen array counts rows
 * from 0.
 */
#include "game/ui/screen.h"

#include <gtest/gtest.h>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

int beeps(const VirtualGame& vg) { return static_cast<int>(eventsOf(vg.trace(), "beep").size()); }

TEST(AskKey, RefusesCapitalsAndOtherKeysWithABeepAndEchoesNothing) {
    // Four keys are refused before the small y: Y, N, 0x01 and 0xFF, one beep for each. The y can
    // follow \xff directly because it is not a hex digit.
    VirtualGame vg("YN\x01\xffy");
    printAtContinued(vg.platform, 16, 1, "QUESTION ?  (y/n)");
    EXPECT_EQ(askKey(vg.platform, "yn"), 'y');
    EXPECT_EQ(beeps(vg), 4);
    EXPECT_EQ(vg.row(16), "QUESTION ?  (y/n)" + std::string(63, ' '));
    EXPECT_EQ(vg.platform.text.column, 18);  // the cursor stays where the question left it
    EXPECT_EQ(eventsOf(vg.trace(), "input").size(), 5u);
}

TEST(AskKey, NulKeyIsRefusedEvenThoughAnEmptyAllowedListWouldFindIt) {
    // The explicit length keeps the leading NUL, where a plain C string would end at once and
    // script no keys.
    VirtualGame vg(std::string("\0n", 2));
    EXPECT_EQ(askKey(vg.platform, "yn"), 'n');
    EXPECT_EQ(beeps(vg), 1);
}

TEST(WaitForKey, KeysTypedAheadAnswerTheNextReads) {
    VirtualGame vg("abc");
    pauseSeconds(vg.platform, 1);
    double before = vg.backend.now();
    waitForKey(vg.platform);
    waitForKey(vg.platform);
    waitForKey(vg.platform);
    // With the keys already waiting, three reads take no time on the virtual clock.
    EXPECT_DOUBLE_EQ(vg.backend.now(), before);
    EXPECT_EQ(eventsOf(vg.trace(), "key").size(), 3u);
}

TEST(LineEntry, EchoesPrintableKeysHandlesBackspaceAndEndsTheLine) {
    // The control keys and 0xE9 add nothing. The rest runs abx, ab, aby, ab, a, then acd.
    VirtualGame vg("ab\x01\x1b\xe9x\by\b\bcd\n");
    locate(vg.platform, 4, 1);
    EXPECT_EQ(lineEntry(vg.platform, "NAME ?  "), "acd");
    EXPECT_EQ(vg.row(4), "NAME ?  acd" + std::string(69, ' '));
    EXPECT_EQ(vg.platform.text.row, 5);
    EXPECT_EQ(vg.platform.text.column, 1);
    auto inputs = eventsOf(vg.trace(), "input");
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0]["kind"].str(), "line");
    // The eight-character prompt leaves the cursor at column 9 when typing starts.
    EXPECT_EQ(inputs[0]["cursor"][1].number(), 9);
}

TEST(LineEntry, TakesAtMost255CharactersAndBeepsAtTheRest) {
    VirtualGame vg(std::string(300, 'z') + "\n");
    locate(vg.platform, 1, 1);
    std::string line = lineEntry(vg.platform, "");
    EXPECT_EQ(line, std::string(255, 'z'));
    // 300 keys less the 255 kept; Enter still ends the full line.
    EXPECT_EQ(beeps(vg), 45);
}

TEST(LineEntry, BackspaceAcrossAWrappedRowErasesOnTheRowAbove) {
    VirtualGame vg(std::string(3, 'q') + "\b\b\n");
    // Two q's fill columns 79 and 80 and the third wraps to row 3, so the second Backspace must go
    // back up to column 80.
    locate(vg.platform, 2, 79);
    EXPECT_EQ(lineEntry(vg.platform, ""), "q");
    EXPECT_EQ(vg.row(2), std::string(78, ' ') + "q ");
    EXPECT_EQ(vg.row(3), std::string(80, ' '));
}

TEST(LineEntry, ScrollingAtTheBottomKeepsBackspaceOnTheRightCells) {
    VirtualGame vg("ab\bc\n");
    locate(vg.platform, 25, 80);
    EXPECT_EQ(lineEntry(vg.platform, ""), "ac");
    // "b" scrolled "a" up a row, Backspace took "b" back, and Enter scrolled once more.
    EXPECT_EQ(vg.row(23), std::string(79, ' ') + "a");
    EXPECT_EQ(vg.row(24), "c" + std::string(79, ' '));
}

TEST(NumberEntry, ReadsTheLongestLeadingNumber) {
    struct Case {
        const char* keys;
        float value;
    };
    for (Case c : {Case{"7 abc\n", 7}, Case{"abc\n", 0}, Case{"\n", 0}, Case{"  12\n", 12}, Case{"2.50\n", 2.5f}}) {
        VirtualGame vg(c.keys);
        EXPECT_EQ(numberEntry(vg.platform, "? "), c.value) << c.keys;
    }
}

TEST(BoundedCountEntry, RefusesOutOfRangeFractionsAndTextOnTheSameRow) {
    // Refused in turn: below 1, above 10, no number, a fraction. The upper limit itself is
    // accepted.
    VirtualGame vg("0\n11\nabc\n2.5\n10\n");
    locate(vg.platform, 3, 1);
    EXPECT_EQ(boundedCountEntry(vg.platform, 3, "HOW MANY ?  ", 1, 10), 10);
    EXPECT_EQ(beeps(vg), 4);
    for (const Json& input : eventsOf(vg.trace(), "input")) {
        EXPECT_EQ(input["cursor"][0].number(), 3);
        // Each new read finds the prompt alone, so the refused answer was erased first.
        EXPECT_EQ(input["screen"][2].str(), "HOW MANY ?  " + std::string(68, ' '));
    }
    EXPECT_EQ(vg.row(3), "HOW MANY ?  10" + std::string(66, ' '));
}

TEST(PrintConventions, PlacedTextEndsItsLineAndTabMovesWithinIt) {
    VirtualGame vg;
    printAt(vg.platform, 5, 10, "ab");
    EXPECT_EQ(vg.platform.text.row, 6);
    printText(vg.platform, "x");
    // The x leaves the cursor at column 2, so y lands in column 5 after three blanks.
    tabTo(vg.platform, 5);
    printText(vg.platform, "y");
    tabTo(vg.platform, 3);  // already past it: on to the next row
    printText(vg.platform, "z");
    EXPECT_EQ(vg.row(6), "x   y" + std::string(75, ' '));
    EXPECT_EQ(vg.row(7), "  z" + std::string(77, ' '));
    clearRowPart(vg.platform, 6, 1, 5);
    EXPECT_EQ(vg.row(6), std::string(80, ' '));
}

}  // namespace
}  // namespace hoofbeat::test
