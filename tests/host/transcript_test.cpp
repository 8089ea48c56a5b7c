/*
 * Checks the running text that a Transcript writes of what the game shows, asks and prints. The
 * transcript is hooked into the platform as its listener, so the tests play short scenes with the
 * game's own screen, key and printer calls and then compare the whole text at the end. Printing on
 * the screen writes nothing by itself: the rows come out when the game waits for a key or a line,
 * pauses, or ends. Printouts and race events are told through calls of their own. Keys are typed
 * ahead, so a scene needs enough of them for its waits.
 */
#include "host/listening/transcript.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/champions/champions.h"
#include "game/ui/screen.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

// The machine with keys typed ahead and a transcript beside it.
struct Reader {
    // Members are built in the order of their declaration, so out has to stand before the
    // transcript that writes to it. The listener is set last, once the transcript exists. The
    // platform then holds the transcript's address, so a Reader must not be copied or moved.
    explicit Reader(const std::string& keys) : game(keys), transcript(out) { game.platform.listener = &transcript; }
    test::VirtualGame game;
    std::ostringstream out;
    Transcript transcript;
    Platform& p() { return game.platform; }
};

// The refused key is not echoed; the taken one is, with its meaning.
TEST(Transcript, AtEachWaitTheNewAndChangedRowsThenTheQuestion) {
    // Three keys for two waits: x is refused, y answers the question, and z ends the wait for any
    // key.
    Reader reader("xyz");
    Platform& p = reader.p();
    // A row of nothing but stars leaves no line in the transcript, and the title below loses its
    // borders and indent.
    printAt(p, 1, 1, "    ******************   ");
    printAt(p, 3, 1, "    *  HOOFBEAT      *  ");
    printAt(p, 7, 1, "   the first line");
    // The question is told after row 11 although it stands above it, so that it is the last thing
    // heard before the answer. It is told again after the beep.
    printAt(p, 9, 1, "      DO YOU WANT TO GO ON ?  (y/n)");
    printAt(p, 11, 1, "            (y) = yes");
    askKey(p, "y");  // x beeps and asks again; y answers
    // At the second wait the changed row 7 and the new row 13 are told; rows 3, 9 and 11 stand as
    // before and are not repeated.
    printAt(p, 7, 1, "   the first line, changed");
    printAt(p, 13, 1, "                HIT ANY KEY TO CONTINUE !");
    printAt(p, 14, 1, "                *************************");
    waitForKey(p);

    EXPECT_EQ(reader.out.str(),
              "HOOFBEAT\n"
              "   the first line\n"
              "            y for yes\n"
              "      DO YOU WANT TO GO ON ?  y or n\n"
              "(beep)\n"
              "      DO YOU WANT TO GO ON ?  y or n\n"
              "y, yes\n"
              "   the first line, changed\n"
              "                HIT ANY KEY TO CONTINUE !\n");
}

TEST(Transcript, TypedKeysAsEchoedAndTheLineAsItStandsAfterABackspace) {
    Reader reader(
        "2\b5\r"
        "ann\r");
    Platform& p = reader.p();
    locate(p, 3, 1);
    // The 2 is echoed behind the question. The backspace takes it back, which text already written
    // cannot show, so a new line repeats the question and goes on with the 5.
    EXPECT_EQ(lineEntry(p, "HOW MANY PLAYERS ARE THERE ? ( 1 - 10 ) ---------  "), "5");
    printAt(p, 4, 1, "a row after the answer");
    locate(p, 6, 1);
    // The row printed since the last answer is told when this entry begins, ahead of its question.
    lineEntry(p, "ENTER NAME OF PLAYER ---------   1        ");

    EXPECT_EQ(reader.out.str(),
              "HOW MANY PLAYERS ARE THERE ? (1 to 10) 2\n"
              "HOW MANY PLAYERS ARE THERE ? (1 to 10) 5\n"
              "a row after the answer\n"
              "ENTER NAME OF PLAYER  1 ann\n");
}

// Asked again before the screen changes, a field is asked by its first
// word; in full after a refused answer, or on a screen changed since.
TEST(Transcript, AFormFieldIsAskedByTheHeadingAboveItInFullOnceThenBriefly) {
    // One piece up to each \r for the seven lineEntry calls below; the fifth is empty.
    Reader reader("4\r2\rs\r6\r\r7\r8\r");
    Platform& p = reader.p();
    // A field's heading is found by column: the entry at column 26 falls under "horse number",
    // which spans columns 21 to 32, and the one at 45 under "type of bet", which starts at 40.
    printAt(p, 17, 1, "dollar amount       horse number       type of bet (w)in /(p)lace /(s)how");
    printAt(p, 18, 1, "-------------       ------------       -----------");
    // This earlier bet stands between the headings and the entry row. It is told as a row and is
    // not taken for a heading.
    printAt(p, 19, 1, "$ 2                      4                  s");
    locate(p, 20, 1);
    lineEntry(p, "$ ");
    locate(p, 20, 26);
    lineEntry(p, "");
    locate(p, 20, 45);
    lineEntry(p, "");
    // The second row asks for the same fields on an unchanged screen, so "dollar amount" shrinks
    // to "dollar?" and "horse number" to "horse?".
    locate(p, 21, 1);
    lineEntry(p, "$ ");
    locate(p, 21, 26);
    lineEntry(p, "");  // the empty line is refused with a beep
    // The test plays the game's part in refusing the line. The beep makes the next question a full
    // one again, "horse number: 7" and not "horse? 7".
    bell(p);
    locate(p, 21, 26);
    lineEntry(p, "");
    // New text on the screen ends the brief form: the row is told first, then "dollar amount" is
    // asked in full.
    printAt(p, 1, 1, " PLAYER 2  ENTER BETS FOR RACE  1");
    locate(p, 20, 1);
    lineEntry(p, "$ ");

    EXPECT_EQ(reader.out.str(),
              "dollar amount       horse number       type of bet w for win, p for place, s for show\n"
              "2 dollars                      4                  s\n"
              "dollar amount: 4\n"
              "horse number: 2\n"
              "type of bet w for win, p for place, s for show: s\n"
              "dollar? 6\n"
              "horse?\n"
              "(beep)\n"
              "horse number: 7\n"
              " PLAYER 2  ENTER BETS FOR RACE  1\n"
              "dollar amount: 8\n");
    // The question can also be fetched on its own, in its full wording and with what was typed.
    EXPECT_EQ(reader.transcript.questionInFull(), "dollar amount: 8");
}

// Latin-1 as UTF-8; a box beside a table is read after the table, without
// its borders.
TEST(Transcript, ABoxBesideRowsIsReadAfterThemAndLatin1AsUtf8) {
    Reader reader(" ");
    Platform& p = reader.p();
    // Byte 0xE9 is an accented e in Latin-1 and becomes the two bytes 0xC3 0xA9 in UTF-8.
    printAt(p, 1, 1, "caf\xe9 au lait");
    // The box begins at column 52, to the right of the table. Read straight across, row 3 would
    // run "betting" and "THIS RACE" together, so the two sides have to be parted before they are
    // told.
    printAt(p, 2, 1, "                                                   *****************************");
    printAt(p, 3, 1, " horse             horse              betting      *            THIS RACE      *");
    printAt(p, 4, 1, "********          ******             ******        *DISTANCE =  7/8  mile      *");
    printAt(p, 5, 1, " 1             twin wife            11  :  4       *TRACK CONDITION =  fast    *");
    printAt(p, 6, 1, " 2           bet my reporter         3  :  2       *****************************");
    // Stars at both ends do not make this row part of the box. It is told with the rows, ahead of
    // the box, and the question in row 9 still comes last.
    printAt(p, 8, 1, "* HIT ENTER WHEN FINISHED. NEXT PLAYER WILL COME UP.                           *");
    printAt(p, 9, 1, "HIT ANY KEY !");
    waitForKey(p);

    EXPECT_EQ(reader.out.str(),
              "caf\xc3\xa9 au lait\n"
              " horse             horse              betting\n"
              " 1             twin wife            11 to 4\n"
              " 2           bet my reporter         3 to 2\n"
              "HIT ENTER WHEN FINISHED. NEXT PLAYER WILL COME UP.\n"
              "THIS RACE\n"
              "DISTANCE =  seven eighths of a mile\n"
              "TRACK CONDITION =  fast\n"
              "HIT ANY KEY !\n");
}

TEST(Transcript, APauseTellsTheTextScreenButNotTheGraphicsScreen) {
    Reader reader(" ");
    Platform& p = reader.p();
    printAt(p, 13, 1, "              MAY THE BETS BE WITH YOU  ! ");
    pauseSeconds(p, 2);
    setScreenMode(p, ScreenMode::Graphics);
    // Text put on the graphics screen is not told at the pause, nor later at the wait on the text
    // screen.
    printAtContinued(p, 22, 1, "       DISTANCE  =  7/8  MILE");
    pauseSeconds(p, 1);
    setScreenMode(p, ScreenMode::Text);
    printAt(p, 9, 1, "   HIT ANY KEY TO GO ON");
    waitForKey(p);

    EXPECT_EQ(reader.out.str(),
              "              MAY THE BETS BE WITH YOU  !\n"
              "   HIT ANY KEY TO GO ON\n");
}

// Said once, when the printout ends, however often the game pauses or
// waits between its lines.
TEST(Transcript, EachPrintoutInOneLineWhenItEndsWithItsPages) {
    VirtualMachineSetup failingSecondLine;
    // Lines and form feeds count as printer operations, from 1. The first printout uses five,
    // "PLAYER 1" and its form feed are 6 and 7, and so the 8th is the first "PLAYER 2".
    failingSecondLine.failingPrinterOps = {8};
    test::VirtualGame game("   ", failingSecondLine);
    std::ostringstream out;
    Transcript transcript(out);
    Platform& p = game.platform;
    p.listener = &transcript;

    printAt(p, 3, 20, "PRINTING !");
    beginPrintout(p, "racing form");
    printerLine(p, "RACE 1");
    // This pause tells the screen, so "PRINTING !" comes out before the printout's own line. The
    // printout is still open and is not mentioned yet.
    pauseSeconds(p, 0.75);
    printerLine(p, "RACE 2");
    printerFormFeed(p);
    pauseSeconds(p, 2);
    printerLine(p, "RACE 3");
    // The second form feed makes the second page of the count.
    printerFormFeed(p);
    endPrintout(p);
    clearScreen(p);
    printAt(p, 5, 1, "ANOTHER COPY ?");
    waitForKey(p);
    beginPrintout(p, "record of bets");
    printerLine(p, "PLAYER 1");
    printerFormFeed(p);
    printAt(p, 3, 1, "hit any key to resume printing");
    waitForKey(p);
    printerLine(p, "PLAYER 2");  // the printer fails
    printerLine(p, "PLAYER 2");
    printerFormFeed(p);
    // The failure is told here with the page count, not at the line that failed, and it does not
    // carry over to the next printout.
    endPrintout(p);
    beginPrintout(p, "racing form");
    printerLine(p, "RACE 1");
    // A page begun but not fed out counts too: one line without a form feed is told as 1 page.
    endPrintout(p);
    // Nothing on the screen has changed since the last wait, yet the question is told again
    // because a key is awaited again.
    waitForKey(p);

    EXPECT_EQ(out.str(),
              "                   PRINTING !\n"
              "printed: racing form, 2 pages\n"
              "ANOTHER COPY ?\n"
              "hit any key to resume printing\n"
              "printed: record of bets, 2 pages (the printer failed)\n"
              "printed: racing form, 1 page\n"
              "hit any key to resume printing\n");
}

// Read list by list once the screen has filled, each entry with its list
// and what its amount is, not as the rows of labels and entries side by side.
// The printed form's field, race by race, once for both copies.
TEST(Transcript, APrintedRacingFormGivesItsFieldOnce) {
    Reader reader(" ");
    Platform& p = reader.p();
    // Two races share each printed row, race 1 on the left and race 2 on the right, so the entries
    // have to be gathered by side. The right side is empty beside race 3, and no fourth race is
    // told.
    const std::vector<std::string> form{
        "NUMBER            NAME        ODDS *   * NUMBER            NAME        ODDS",
        "++++++            ++++        +++++*   *+++++++            ++++        ++++",
        "           RACE NUMBER  1          *   *            RACE NUMBER  2 ",
        " 1          see a Lisa         7:1 *   *  1          giant mechanic     9:5",
        " 2         crying judge       41:1 *   *  2        sell my galaxy      10:1",
        "           RACE NUMBER  3          *   *",
        " 1            old steed       14:1 *   *",
        "------------------------------------------------------------------------------"};
    // The second copy has the same lines, so it adds its "printed" line but not the field again.
    for (int copy = 0; copy < 2; ++copy) {
        beginPrintout(p, "racing form");
        for (const std::string& line : form) printerLine(p, line);
        printerFormFeed(p);
        endPrintout(p);
    }
    beginPrintout(p, "record of bets");
    // A row that would be an entry on a racing form gives no field here, because the printout goes
    // by another name.
    printerLine(p, form[3]);
    endPrintout(p);

    EXPECT_EQ(reader.out.str(),
              "printed: racing form, 1 page\n"
              "Racing form, race 1: 1, see a Lisa, 7 to 1; 2, crying judge, 41 to 1.\n"
              "Racing form, race 2: 1, giant mechanic, 9 to 5; 2, sell my galaxy, 10 to 1.\n"
              "Racing form, race 3: 1, old steed, 14 to 1.\n"
              "printed: racing form, 1 page\n"
              "printed: record of bets, 1 page\n");
}

TEST(Transcript, TheWinnersCircleIsReadListByList) {
    Reader reader(" ");
    Game& game = *reader.game.game;
    // After the name come the amount won, the bet and the odds as two numbers: 27.5 on a bet of 5
    // at 11 to 2. The year 90 is read as 1990.
    game.cardBook.lists[0][0] = ChampionRecord{"ACE", 27.5f, 5, 11, 2, "01-02-90"};
    // A float holds 1234.05 only nearly, so the cents must be rounded to come out as 5.
    game.allTime.lists[0][0] = ChampionRecord{"ZED", 1234.05f, 100, 5, 1, "12-31-26"};
    // List 2 holds the losses, told with amount and date alone, which is why bet and odds can be
    // 0. The all-time list 1 is left empty and is told as "none".
    game.allTime.lists[2] = {ChampionRecord{"BOB", 18, 0, 0, 0, "02-29-00"},
                             ChampionRecord{"ACE", 6, 0, 0, 0, "01-02-90"}};
    showWinnersCircle(game);

    EXPECT_EQ(
        reader.out.str(),
        "              THE WINNER'S CIRCLE  CHAMPION BETTORS !\n"
        "Highest payoff on a single bet, this racing card: 1. ACE won 27 dollars 50 on a bet of 5 dollars at 11 to "
        "2, January 2, 1990.\n"
        "Highest payoff on a single bet, all time: 1. ZED won 1234 dollars 5 cents on a bet of 100 dollars at 5 to 1, "
        "December 31, 2026.\n"
        "Most won on an entire racing card, all time: none.\n"
        "Most lost on an entire racing card, all time: 1. BOB lost 18 dollars, February 29, 2000.\n"
        "Most lost on an entire racing card, all time: 2. ACE lost 6 dollars, January 2, 1990.\n"
        "                     HIT ANY KEY TO CONTINUE !\n");
}

// The results board and the track's totals: each amount with its column,
// the rows under the table as they are.
TEST(Transcript, ATablesAmountsAreReadWithTheirColumns) {
    // Amounts are matched to headings by position, not by their order in the row: the first amount
    // of the 2nd horse stands under PLACE, so it is told as place and not as win. In the second
    // table the label is printed on both sides but told once, with both amounts.
    const struct {
        std::vector<std::string> rows;
        std::string told;
    } cases[] = {
        {{"            --------- RESULTS FOR RACE NUMBER  1  --------", "",
          "PLACE     HORSE                   WIN              PLACE              SHOW",
          "*****     *****                   ***              *****              ****", "",
          "1st ---   #  2                  $2.70              $2.55             $2.40", "",
          "2nd ---   #  5                                     $2.55             $2.40", "",
          "3rd ---   #  1                                                      $30.46", "",
          "          PLAYER 1  -------- EARNINGS FOR RACE NUMBER  1", "",
          "THIS RACE BET ----       $30.00                  TOTAL BET ----       $30.00"},
         "RESULTS FOR RACE NUMBER  1\n"
         "PLACE     HORSE                   WIN              PLACE              SHOW\n"
         "1st, number 2: win 2 dollars 70, place 2 dollars 55, show 2 dollars 40\n"
         "2nd, number 5: place 2 dollars 55, show 2 dollars 40\n"
         "3rd, number 1: show 30 dollars 46\n"
         "          PLAYER 1  EARNINGS FOR RACE NUMBER  1\n"
         "THIS RACE BET  30 dollars                  TOTAL BET  30 dollars\n"},
        {{"              THIS RACING CARD                             ALL TIME",
          "              ****************                             ********",
          "track took in  ---      $120.00              track took in  ---      $360.00",
          "track paid out ---       $31.45              track paid out ---      $110.01",
          "TRACK MADE     +++       $88.55              TRACK MADE     +++      $249.99",
          "                        THANK YOU FOR PLAYING !"},
         "              THIS RACING CARD                             ALL TIME\n"
         "track took in: this racing card 120 dollars, all time 360 dollars\n"
         "track paid out: this racing card 31 dollars 45, all time 110 dollars 1 cent\n"
         "TRACK MADE: this racing card 88 dollars 55, all time 249 dollars 99\n"
         "                        THANK YOU FOR PLAYING !\n"},
    };
    for (const auto& c : cases) {
        // A new Reader for each case, so that no row of the table before counts as already told.
        Reader reader("");
        Platform& p = reader.p();
        for (std::size_t row = 0; row < c.rows.size(); ++row) printAt(p, static_cast<int>(row) + 1, 1, c.rows[row]);
        // ended tells what is on the screen without a wait, so this scene needs no keys.
        reader.transcript.ended(screenView(p));
        EXPECT_EQ(reader.out.str(), c.told);
    }
}

TEST(Transcript, TheRaceIsCalledFromTheTrackTheCourseAndTheFinish) {
    Reader reader("");
    Platform& p = reader.p();
    beginRace(p, {675, "sloppy", {{"1/8", 100}}, 400, 40, 10, 0.8, 0.9});
    // Eight lanes with the same three positions. The first step then gives the call of the start
    // and names no horse.
    const std::vector<std::array<double, 3>> lanes(8, {0, 10, 20});
    announceCourseStep(p, 1, lanes, false);
    // The list holds horse numbers in the order of finish: {2, 4, 1} is told as 2 first, 4 second,
    // 1 third. The message follows on its own line, without its indent and dashes.
    announceFinish(p, {2, 4, 1}, "    PHOTO FINISH ----  1st, and 2nd place ---- JUDGES REVIEWING RACE");
    // A second finish is told in full again with its new order, and the empty message adds no
    // line.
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
