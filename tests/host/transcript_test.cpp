#include "host/transcript.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ui/screen.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

// The machine with keys typed ahead and a transcript beside it.
struct Reader {
    explicit Reader(const std::string& keys) : game(keys), transcript(out) { game.platform.listener = &transcript; }
    test::VirtualGame game;
    std::ostringstream out;
    Transcript transcript;
    Platform& p() { return game.platform; }
};

TEST(Transcript, AtEachWaitTheNewAndChangedRowsThenTheQuestion) {
    Reader reader("xyz");
    Platform& p = reader.p();
    printAt(p, 1, 1, "    ******************   ");
    printAt(p, 3, 1, "    *  HOOFBEAT      *  ");
    printAt(p, 7, 1, "   the first line");
    printAt(p, 9, 1, "      DO YOU WANT TO GO ON ?  (y/n)");
    printAt(p, 11, 1, "            (y) = yes");
    askKey(p, "y");  // x beeps and asks again; y answers
    printAt(p, 7, 1, "   the first line, changed");
    printAt(p, 13, 1, "                HIT ANY KEY TO CONTINUE !");
    printAt(p, 14, 1, "                *************************");
    waitForKey(p);

    EXPECT_EQ(reader.out.str(),
              "    *  HOOFBEAT      *\n"
              "   the first line\n"
              "            (y) = yes\n"
              "      DO YOU WANT TO GO ON ?  (y/n)\n"
              "(beep)\n"
              "      DO YOU WANT TO GO ON ?  (y/n)\n"
              "   the first line, changed\n"
              "                HIT ANY KEY TO CONTINUE !\n");
}

TEST(Transcript, TypedKeysAsEchoedAndTheLineAsItStandsAfterABackspace) {
    Reader reader(
        "2\b5\r"
        "ann\r");
    Platform& p = reader.p();
    locate(p, 3, 1);
    EXPECT_EQ(lineEntry(p, "HOW MANY PLAYERS ARE THERE ? ( 1 - 10 ) ---------  "), "5");
    printAt(p, 4, 1, "a row after the answer");
    locate(p, 6, 1);
    lineEntry(p, "ENTER NAME OF PLAYER ---------   1        ");

    EXPECT_EQ(reader.out.str(),
              "HOW MANY PLAYERS ARE THERE ? ( 1 - 10 ) 2\n"
              "HOW MANY PLAYERS ARE THERE ? ( 1 - 10 ) 5\n"
              "a row after the answer\n"
              "ENTER NAME OF PLAYER  1 ann\n");
}

TEST(Transcript, AFormFieldIsAskedByTheHeadingAboveIt) {
    Reader reader("4\r2\rs\r");
    Platform& p = reader.p();
    printAt(p, 17, 1, "dollar amount       horse number       type of bet (w)in /(p)lace /(s)how");
    printAt(p, 18, 1, "-------------       ------------       -----------");
    printAt(p, 19, 1, "$ 2                      4                  s");
    locate(p, 20, 1);
    lineEntry(p, "$ ");
    locate(p, 20, 26);
    lineEntry(p, "");
    locate(p, 20, 45);
    lineEntry(p, "");

    EXPECT_EQ(reader.out.str(),
              "dollar amount       horse number       type of bet (w)in /(p)lace /(s)how\n"
              "$ 2                      4                  s\n"
              "dollar amount: 4\n"
              "horse number: 2\n"
              "type of bet (w)in /(p)lace /(s)how: s\n");
}

// Spread titles as words, drawn lines left out, a loss, odds and horse
// numbers said as a player says them, Latin-1 as UTF-8.
TEST(Transcript, RowsAreToldAsASpeechSynthesizerShouldSayThem) {
    Reader reader(" ");
    Platform& p = reader.p();
    printAt(p, 1, 1, "                E N J O Y    T H E    G A M E   !");
    printAt(p, 2, 1, "---------------------- R A C E   N U M B E R      1   -----");
    printAt(p, 3, 1, "HOW MANY RACES ? ( 1 - 10 )  a b");
    printAt(p, 4, 1, "caf\xe9 au lait");
    printAt(p, 6, 1, "1st ---   #  2     $2.70  NET THIS RACE ----      $-22.46  TRACK MADE     +++");
    printAt(p, 7, 1, " 1             twin wife            11  :  4       *TRACK CONDITION =  fast    *");
    printAt(p, 8, 1, "   highest payoff      1. BOB                $4.05       $2.00    9:4  01-01-00");
    printAt(p, 9, 1, "HIT ANY KEY !");
    waitForKey(p);

    EXPECT_EQ(reader.out.str(),
              "                ENJOY THE GAME !\n"
              "RACE NUMBER 1\n"
              "HOW MANY RACES ? ( 1 - 10 )  a b\n"
              "caf\xc3\xa9 au lait\n"
              "1st  number 2     $2.70  NET THIS RACE  minus $22.46  TRACK MADE\n"
              " 1             twin wife            11 to 4       *TRACK CONDITION =  fast    *\n"
              "   highest payoff      1. BOB                $4.05       $2.00    9 to 4  01-01-00\n"
              "HIT ANY KEY !\n");
}

TEST(Transcript, APauseTellsTheTextScreenButNotTheGraphicsScreen) {
    Reader reader(" ");
    Platform& p = reader.p();
    printAt(p, 13, 1, "              MAY THE BETS BE WITH YOU  ! ");
    pauseSeconds(p, 2);
    setScreenMode(p, ScreenMode::Graphics);
    printAtContinued(p, 22, 1, "       DISTANCE  =  7/8  MILE");
    pauseSeconds(p, 1);
    setScreenMode(p, ScreenMode::Text);
    printAt(p, 9, 1, "   HIT ANY KEY TO GO ON");
    waitForKey(p);

    EXPECT_EQ(reader.out.str(),
              "              MAY THE BETS BE WITH YOU  !\n"
              "   HIT ANY KEY TO GO ON\n");
}

TEST(Transcript, EachPrintoutInOneLineWithItsPages) {
    VirtualMachineSetup failingSecondLine;
    failingSecondLine.failingPrinterOps = {6};
    test::VirtualGame game("  ", failingSecondLine);
    std::ostringstream out;
    Transcript transcript(out);
    Platform& p = game.platform;
    p.listener = &transcript;

    beginPrintout(p, "racing form");
    printerLine(p, "RACE 1");
    printerLine(p, "RACE 2");
    printerFormFeed(p);
    printerLine(p, "RACE 3");
    printerFormFeed(p);
    printAt(p, 5, 1, "ANOTHER COPY ?");
    waitForKey(p);
    beginPrintout(p, "record of bets");
    printerLine(p, "PLAYER 1");  // the printer fails
    printerFormFeed(p);
    waitForKey(p);

    EXPECT_EQ(out.str(),
              "printed: racing form, 2 pages\n"
              "ANOTHER COPY ?\n"
              "printed: record of bets, 1 page (the printer failed)\n"
              "ANOTHER COPY ?\n");
}

TEST(Transcript, TheRaceIsCalledFromTheTrackTheCourseAndTheFinish) {
    Reader reader("");
    Platform& p = reader.p();
    beginRace(p, {675, "sloppy", {{"1/8", 100}}, 400, 40, 10});
    const std::vector<std::array<double, 3>> lanes(8, {0, 10, 20});
    announceCourseStep(p, 1, lanes, false);
    announceFinish(p, {2, 4, 1}, "    PHOTO FINISH ----  1st, and 2nd place ---- JUDGES REVIEWING RACE");
    announceFinish(p, {3, 1, 8}, "");

    EXPECT_EQ(reader.out.str(),
              "One mile, track sloppy.\n"
              "And they're off!\n"
              "Race over: 2 first, 4 second, 1 third.\n"
              "PHOTO FINISH  1st, and 2nd place  JUDGES REVIEWING RACE\n"
              "Race over: 3 first, 1 second, 8 third.\n");
}

}  // namespace
}  // namespace hoofbeat
