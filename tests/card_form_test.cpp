/*
 * Checks what the player sees and what the printer receives when the race card is viewed or
 * printed, and the header shown for a race. KnownCard writes a horses file with predictable names
 * and ratings, then opens a game on it with scripted keys and chosen printer failures. The tests
 * call chooseCardMode or showRaceHeader and compare the result with text built by expectedCard,
 * viewCard and Rows. Prompts are checked through the trace, whose input events carry the screen
 * and the cursor. One test drives a whole program run through runSim instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

using Lines = std::vector<std::string>;

// Eight horses whose names show every rule of the card's name columns.
struct KnownHorse {
    const char* part1;
    const char* part2;
};
// "here's your" and "secretary" fill their 11 and 9 characters exactly. "young ", "girl " and
// "Oscar " end in a blank that must not disturb the alignment: "young " still prints flush right.
const KnownHorse knownHorses[8] = {
    {"here's your", "secretary"}, {"young ", "girl "}, {"good time", "Oscar "},  {"I'm your", "steed"},
    {"lazy", "stallion"},         {"dull", "Bob"},     {"so long", "president"}, {"bye-bye", "galaxy"},
};

// Horse j of block b is rated 10 + 8 (b - 1) + (j - 1), so that every block
// is quoted differently and the file holds only horses the game could make.
HorseEntry knownHorse(int block, int j) {
    // Runs from 10 for block 1 horse 1 to 10 + 192 + 7 = 209 for block 25 horse 8. Outside 10 to
    // 333 a horse is not raceable, and opening the file would replace its block.
    const auto rating = static_cast<float>(10 + 8 * (block - 1) + (j - 1));
    const KnownHorse& h = knownHorses[j - 1];
    HorseEntry horse{h.part1, h.part2, 0, 0, rating, oddsValueOf(rating)};
    std::tie(horse.oddsNumerator, horse.oddsDenominator) = oddsFraction(horse.oddsValue);
    return horse;
}

// Columns 1 to 30 of a printed horse line: number, first part right-aligned
// in columns 7 to 17, second part in columns 19 to 30.
const std::string printedName[8] = {
    " 1 "
    "   "
    "here's your"
    " "
    "secretary"
    "   ",
    " 2 "
    "   "
    "      young"
    " "
    "girl     "
    "   ",
    " 3 "
    "   "
    "  good time"
    " "
    "Oscar    "
    "   ",
    " 4 "
    "   "
    "   I'm your"
    " "
    "steed    "
    "   ",
    " 5 "
    "   "
    "       lazy"
    " "
    "stallion "
    "   ",
    " 6 "
    "   "
    "       dull"
    " "
    "Bob      "
    "   ",
    " 7 "
    "   "
    "    so long"
    " "
    "president"
    "   ",
    " 8 "
    "   "
    "    bye-bye"
    " "
    "galaxy   "
    "   ",
};

// How the printed card quotes horse j of block b.
std::string printedOdds(int block, int j) {
    const HorseEntry horse = knownHorse(block, j);
    // A one-digit numerator gets a blank in front so that the colon keeps its column. Block 3
    // horse 1 is rated 26, worth 3.9, and prints as " 4:1".
    return (horse.oddsNumerator < 10 ? " " : "") + std::to_string(horse.oddsNumerator) + ":" +
           std::to_string(horse.oddsDenominator);
}

// A game on a horses file of known horses.
struct KnownCard {
    // failingOps numbers the printer operations that are to fail, counting from 1; a printed line
    // and a form feed are one operation each.
    explicit KnownCard(int races, const std::string& keys = {}, std::set<int> failingOps = {})
        : vg(keys, VirtualMachineSetup{43200, "01-01-2000", {}, {}, std::move(failingOps)}) {
        std::ofstream out(dir.path / "horses.dat", std::ios::binary);
        for (int block = 1; block <= 25; ++block) {
            for (int j = 1; j <= 8; ++j) {
                HorseRecord record = encodeHorse(knownHorse(block, j));
                out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
            }
        }
        // Flushes the last records to disk. Without it the game could open a file that still looks
        // short and fill the gap with new fields.
        out.close();
        loadConditionAndTuneWords(game.words);
        loadNameWords(game.words);
        fillRatingTable(game.ratingTable);
        game.gameDir = dir.path.string() + "/";
        // Slot 0 is unused because races count from 1. No race has a block equal to its own
        // number, so code that mixed up the two would print the wrong odds.
        game.raceBlock = {0, 3, 14, 25, 1, 9, 10, 2, 22, 17, 5};
        game.raceCount = races;
        openHorsesFile(game);
    }
    int block(int race) const { return game.raceBlock[static_cast<std::size_t>(race)]; }

    // Members are built in this order, so dir and vg are ready when the constructor body runs, and
    // game can bind to the Game inside vg.
    ScratchDir dir;
    VirtualGame vg;
    Game& game = *vg.game;
};

// The card as the printer should get it, without the form feed.
Lines expectedCard(const KnownCard& card, int races) {
    Lines lines = {"NUMBER            NAME        ODDS *   * NUMBER            NAME        ODDS",
                   "++++++            ++++        +++++*   *+++++++            ++++        ++++"};
    const std::string gap(9, ' ');
    // 11 + 13 + 1 + 1 + 9 = 35 characters put the centre marks in columns 36 and 40, as on the
    // horse lines. This relies on a one-digit number, which holds because the left race is odd and
    // at most 9.
    auto title = [&](int race) {
        return std::string(11, ' ') + "RACE NUMBER  " + std::to_string(race) + " " + gap + "*   *";
    };
    // With 3 races this makes the pair 1 and 2 and leaves race 3 to the block below. With 10 it
    // makes five pairs, with 1 none.
    for (int left = 1; left < races; left += 2) {
        lines.push_back(title(left) + std::string(12, ' ') + "RACE NUMBER  " + std::to_string(left + 1) + " ");
        for (int j = 1; j <= 8; ++j) {
            lines.push_back(printedName[j - 1] + printedOdds(card.block(left), j) + " *   * " + printedName[j - 1] +
                            printedOdds(card.block(left + 1), j));
        }
        lines.push_back(std::string(78, '-'));
    }
    if (races % 2 == 1) {
        lines.push_back(title(races));
        for (int j = 1; j <= 8; ++j) lines.push_back(printedName[j - 1] + printedOdds(card.block(races), j) + " *   *");
        lines.push_back(std::string(78, '-'));
    }
    return lines;
}

Lines plus(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The text may be at most 80 characters long; beyond that the unsigned subtraction wraps and the
// string constructor throws.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// Whole rows built from text placed at (row, column).
struct Rows {
    std::map<int, std::string> rows;
    // The first use of a row creates 80 blanks; later uses overwrite in place, so text already
    // there stays around the new piece. Text must end by column 80, or the row grows too long to
    // match a screen row.
    Rows& at(int row, int column, const std::string& text) {
        std::string& r = rows.try_emplace(row, std::string(80, ' ')).first->second;
        r.replace(static_cast<std::size_t>(column - 1), text.size(), text);
        return *this;
    }
    // A row never written reads as blanks, so a comparison of all 25 rows also catches stray text.
    std::string operator[](int row) const {
        auto it = rows.find(row);
        return it == rows.end() ? std::string(80, ' ') : it->second;
    }
};

std::vector<std::string> screenOf(const Json& event) {
    std::vector<std::string> screen;
    for (const Json& row : event["screen"].array()) screen.push_back(row.str());
    return screen;
}

void expectScreen(const Json& input, const Rows& rows, int cursorRow, int cursorColumn) {
    auto screen = screenOf(input);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen[static_cast<std::size_t>(r - 1)], rows[r]) << "row " << r;
    EXPECT_EQ(input["cursor"][0].number(), cursorRow);
    EXPECT_EQ(input["cursor"][1].number(), cursorColumn);
}

// The count of 3 is part of the text, so this screen fits only a card made for three races.
const Rows modeQuestion = Rows()
                              .at(3, 1, "            HORSES' NAMES AND BETTING ODDS")
                              .at(4, 1, "            ******************************")
                              .at(7, 1, "   PRESS  (p)  to (p)rint out listing of  all  3  races")
                              .at(10, 1, "   PRESS  (v)  to (v)iew listing one race at a time on the screen ");
const Rows printPrompt = Rows()
                             .at(3, 1, "              PRINTOUT OF ENTIRE RACE CARD")
                             .at(4, 1, "              ++++++++++++++++++++++++++++")
                             .at(7, 1, "      once printer is ready hit any key to begin printing");
const Rows copyQuestion = Rows().at(5, 1, "     DO YOU WANT ANOTHER COPY OF THE RACING FORM ?    (y/n)");

TEST(RacingForm, ViewModeRefusesOtherKeysOneLineDownEachAndWishesLuck) {
    KnownCard card(3, "xPv");
    chooseCardMode(card.game);
    EXPECT_EQ(card.game.cardMode, 'v');
    auto trace = card.vg.trace();
    auto inputs = eventsOf(trace, "input");
    ASSERT_EQ(inputs.size(), 3u);
    // Both x and capital P are refused, so case matters. Each refusal moves the cursor down a row,
    // giving rows 11, 12 and 13, and the key is not echoed.
    for (int i = 0; i < 3; ++i) expectScreen(inputs[static_cast<std::size_t>(i)], modeQuestion, 11 + i, 1);
    EXPECT_EQ(eventsOf(trace, "beep").size(), 2u);
    EXPECT_EQ(card.vg.row(13), padded("              MAY THE BETS BE WITH YOU  ! "));
    EXPECT_EQ(card.vg.row(14), padded("              ========================"));
    auto pauses = eventsOf(trace, "pause");
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0]["seconds"].number(), 2);
    EXPECT_TRUE(card.vg.backend.printed().empty());
    EXPECT_TRUE(eventsOf(trace, "play").empty());
}

TEST(RacingForm, TheQuestionWaitsTillAtMostFiveNotesAreLeft) {
    KnownCard card(3, "v");
    playMusic(card.vg.platform, "mb t120 l4 " + std::string(20, 'c'));  // 20 notes of half a second
    chooseCardMode(card.game);
    auto trace = card.vg.trace();
    const auto plays = eventsOf(trace, "play");
    const auto& notes = plays.at(0)["notes"].array();
    ASSERT_EQ(notes.size(), 20u);
    double fifteenth = 0;
    // 20 notes less the 5 that may remain makes 15, so the question is due when the fifteenth note
    // ends, near 7.5 seconds. The third value of a traced note is its length.
    for (std::size_t i = 0; i < 15; ++i) fifteenth += notes[i][2].number();
    const Json input = eventsOf(trace, "input").at(0);
    EXPECT_NEAR(input["t"].number(), fifteenth, 1e-3);
    expectScreen(input, modeQuestion, 11, 1);
}

TEST(RacingForm, PrintsPairsSideBySideAndAnOddRaceAloneInTheLeftHalf) {
    for (int races : {1, 3, 10}) {
        // p selects printing, the blank starts the printer and n declines another copy. The three
        // counts cover a single race, a pair followed by a single race, and five full pairs.
        KnownCard card(races, "p n");
        chooseCardMode(card.game);
        EXPECT_EQ(card.game.cardMode, 'p');
        EXPECT_EQ(card.vg.backend.printed(), plus(expectedCard(card, races), {"\f"})) << races;
    }
}

TEST(RacingForm, PausesHalfASecondInsideAPairLineAndAfterEveryHorseLine) {
    KnownCard card(3, "p n");
    chooseCardMode(card.game);
    std::string order;  // P a printer line, . a pause, F the form feed
    for (const Json& event : card.vg.trace()) {
        const std::string ev = event["ev"].str();
        if (ev == "printer") order += 'P';
        if (ev == "formfeed") order += 'F';
        if (ev == "pause") {
            const double seconds = event["seconds"].number();
            order += seconds == 0.5 ? "." : "(" + std::to_string(static_cast<int>(seconds)) + ")";
        }
    }
    std::string pair, alone;
    for (int j = 0; j < 8; ++j) pair += ".P.";
    for (int j = 0; j < 8; ++j) alone += "P.";
    // In order: a 2-second pause, two headings and a title, eight paired lines, a rule and the
    // next title, eight single lines, the last rule, the form feed and a 3-second pause. The first
    // dot of ".P." is the pause inside the line, traced before the finished line.
    EXPECT_EQ(order, "(2)PPP" + pair + "PP" + alone + "PF(3)");
}

TEST(RacingForm, PrintedCardShowsItsPromptsAndRepeatsWhileMoreCopiesAreWanted) {
    KnownCard card(3, "qp xy zn");
    chooseCardMode(card.game);
    auto trace = card.vg.trace();
    auto inputs = eventsOf(trace, "input");
    // One input per key: q and p answer the mode question, a blank starts the first copy, x and y
    // answer the copy question, a blank starts the second copy, and z and n answer the last
    // question.
    ASSERT_EQ(inputs.size(), 8u);
    expectScreen(inputs[2], printPrompt, 8, 1);
    expectScreen(inputs[3], copyQuestion, 6, 1);
    expectScreen(inputs[4], copyQuestion, 6, 1);  // "x" beeps; the question is not repeated
    expectScreen(inputs[5], printPrompt, 8, 1);
    expectScreen(inputs[7], copyQuestion, 6, 1);
    const Lines copy = plus(expectedCard(card, 3), {"\f"});
    EXPECT_EQ(card.vg.backend.printed(), plus(copy, copy));
    EXPECT_EQ(eventsOf(trace, "beep").size(), 3u);  // q, x, z

    // After the last copy, a random tune of 35, 15 and 8 tokens.
    auto plays = eventsOf(trace, "play");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0]["music"].str(), "mb t180 l8 ");
    EXPECT_EQ(plays[1]["music"].str(), card.game.tune);
    // The tune may start at the same instant as the last key; the small allowance lets equal times
    // pass.
    EXPECT_GT(plays[1]["t"].number(), eventsOf(trace, "key").back()["t"].number() - 1e-9);
}

TEST(RacingForm, AFailureOnceTheFirstCopyIsOutLeadsToTheCopyQuestion) {
    // Two headings, a title, eight horses and a rule make 12 lines. The form feed is then
    // operation 13, the second copy starts at 14 and its fifth line is operation 18.
    const int firstCopyLines = static_cast<int>(expectedCard(KnownCard(1), 1).size());
    // The first copy's form feed fails: ignored. The second copy fails at its fifth line.
    const int formFeed = firstCopyLines + 1;
    KnownCard card(1, "p y n", {formFeed, formFeed + 5});
    chooseCardMode(card.game);
    const Lines card1 = expectedCard(card, 1);
    EXPECT_EQ(card.vg.backend.printed(), plus(card1, Lines(card1.begin(), card1.begin() + 4)));
    auto inputs = eventsOf(card.vg.trace(), "input");
    ASSERT_EQ(inputs.size(), 5u);
    expectScreen(inputs[2], copyQuestion, 6, 1);
    expectScreen(inputs[3], printPrompt, 8, 1);
    expectScreen(inputs[4], copyQuestion, 6, 1);
}

TEST(RacingForm, AFailureInTheFirstCopyEndsTheProgram) {
    for (int op : {1, 3, 12}) {
        KnownCard card(1, "p n", {op});
        // The statement runs in a child process, so its exit does not end the test program;
        // "printer" is matched against the child's standard error.
        EXPECT_EXIT(chooseCardMode(card.game), ::testing::ExitedWithCode(1), "printer") << op;
    }
}

TEST(RacingForm, AFailureInTheFirstCopyEndsAWholeRunWithAOneLineReport) {
    ScratchDir dir;
    dir.addProgramFile();
    SimRun run = runSim(dir.path, "nc  1\n1\nann\np ", {"--printer-fail", "3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("printer"), std::string::npos);
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1);
    ASSERT_FALSE(run.trace.empty());
    const Json& end = run.trace.back();
    EXPECT_EQ(end["ev"].str(), "end");
    expectScreen(end, Rows().at(5, 20, "PRINTING !").at(6, 20, "********"), 7, 1);
    // Both headings were printed; the race title was the third operation, which failed and left no
    // event.
    EXPECT_EQ(eventsOf(run.trace, "printer").size(), 2u);
}

// The race card a race on the given block opens with when the card is viewed
// on screen, every numerator set to 11.
Rows viewCard(int block, const std::string& raceNumber, const std::string& distance, const std::string& condition) {
    Rows rows;
    // raceNumber comes as three characters, " 3 " or " 10", so that this text ends in column 54
    // and the dashes follow from column 55.
    rows.at(1, 1, std::string(22, '-') + " R A C E   N U M B E R     " + raceNumber + "  ")
        .at(1, 55, std::string(26, '-'));
    rows.at(2, 52, std::string(29, '*'));
    for (int r = 3; r <= 12; ++r) rows.at(r, 52, "*").at(r, 80, "*");
    rows.at(13, 52, std::string(29, '*'));
    rows.at(3, 1, " horse").at(3, 20, "horse").at(3, 39, "betting").at(3, 65, "THIS RACE");
    rows.at(4, 1, " number").at(4, 20, "name").at(4, 39, "odds").at(4, 65, "^^^^^^^^^");
    rows.at(5, 1, "********").at(5, 19, "******").at(5, 38, "******").at(5, 53, distance);
    rows.at(6, 53, "TRACK CONDITION =  " + condition);
    rows.at(8, 53, "HIT ENTER AFTER EACH ENTRY.").at(9, 53, "CURSOR WILL AUTOMATICALLY");
    rows.at(10, 53, "  MOVE TO NEXT POSITION.").at(11, 53, "HIT ENTER WHEN FINISHED.");
    rows.at(12, 53, "NEXT PLAYER WILL COME UP.");
    const std::string names[8] = {"here's your secretary  ", "      young girl       ", "  good time Oscar      ",
                                  "   I'm your steed      ", "       lazy stallion   ", "       dull Bob        ",
                                  "    so long president  ", "    bye-bye galaxy     "};
    for (int j = 1; j <= 8; ++j) {
        const auto den = std::to_string(knownHorse(block, j).oddsDenominator);
        // Horse 8 lands on row 13, beside the lower edge of the box. The quote ends in column 45,
        // clear of the box in column 52. 11 is the numerator the caller sets for each horse.
        rows.at(5 + j, 1, " " + std::to_string(j) + "      " + names[j - 1] + "     11  :  " + den + " ");
    }
    rows.at(14, 1, std::string(80, '-'));
    return rows;
}

TEST(RaceHeader, ViewModeShowsTheWholeCardOfTheRace) {
    struct Case {
        int race;
        int distance;
        const char* condition;
        const char* number;
        const char* text;
    };
    const Case cases[] = {{3, 600, "sloppy", " 3 ", "DISTANCE =  7/8  mile"},
                          {10, 675, "normal", " 10", "DISTANCE =  1  mile"},
                          {7, 750, "fast", " 7 ", "DISTANCE =  1 and 1/8  mile"}};
    for (const Case& c : cases) {
        // A fresh card starts each case with an empty screen. The horses come from race 10's block
        // whatever number is shown, so one expected field serves all three cases.
        KnownCard card(10);
        card.game.cardMode = 'v';
        card.game.race.horses = readBlock(card.game, 10);
        for (HorseEntry& horse : card.game.race.horses) horse.oddsNumerator = 11;  // fills both columns
        card.game.race.number = c.race;
        card.game.race.distance = c.distance;
        card.game.race.trackCondition = c.condition;
        showRaceHeader(card.game);
        const Rows expected = viewCard(card.block(10), c.number, c.text, c.condition);
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(card.vg.row(r), expected[r]) << "race " << c.race << " row " << r;
    }
}

TEST(RaceHeader, ViewModeQuotesShortOddsWithABlankBeforeTheNumerator) {
    KnownCard card(1);
    card.game.cardMode = 'v';
    card.game.race.number = 1;
    card.game.race.horses = readBlock(card.game, 1);  // block 3: horses rated 26 to 33
    showRaceHeader(card.game);
    // Row 6 is horse 1, rated 26: 0.15 x 26 = 3.9 is quoted 4 to 1. Row 9 is horse 4, rated 29:
    // 4.35 is quoted 9 to 2. Offset 36 is column 37, where a tens digit would stand.
    EXPECT_EQ(card.vg.row(6).substr(36, 9), " 4  :  1 ");
    EXPECT_EQ(card.vg.row(9).substr(36, 9), " 9  :  2 ");
}

TEST(RaceHeader, PrintedCardModeShowsOnlyTheConditionsInABox) {
    KnownCard card(1);
    card.game.cardMode = 'p';
    card.game.race.number = 4;
    card.game.race.distance = 750;
    card.game.race.trackCondition = "fast";
    showRaceHeader(card.game);
    Rows expected;
    expected.at(1, 1, std::string(80, '*')).at(8, 1, std::string(80, '*'));
    for (int r = 2; r <= 7; ++r) expected.at(r, 1, "*").at(r, 80, "*");
    expected.at(2, 33, "THIS RACE").at(3, 33, "^^^^^^^^^");
    expected.at(4, 2, " DISTANCE =  1 and 1/8  mile").at(4, 40, "TRACK CONDITION =  fast");
    expected.at(6, 2, " HIT ENTER AFTER EACH ENTRY. CURSOR WILL AUTOMATICALLY MOVE TO NEXT POSITION.");
    expected.at(7, 2, " HIT ENTER WHEN FINISHED. NEXT PLAYER WILL COME UP.");
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(card.vg.row(r), expected[r]) << "row " << r;
    EXPECT_EQ(card.vg.platform.text.row, 9);

    // Redrawing the same card with shorter texts would reveal leftovers of "1 and 1/8". The 38
    // characters compared are columns 2 to 39, between the box edge and the track condition; the
    // first blank of each text stands for the edge and is cut off.
    for (auto [distance, text] : {std::pair{600, "  DISTANCE =  7/8  mile"}, std::pair{675, "  DISTANCE =  1  mile"}}) {
        card.game.race.distance = distance;
        showRaceHeader(card.game);
        EXPECT_EQ(card.vg.row(4).substr(1, 38), padded(text).substr(1, 38));
    }
}

}  // namespace
}  // namespace hoofbeat::test
