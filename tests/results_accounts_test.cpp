/*
 * Drives the results board, the settlement of tickets, the end of the card and the farewell on a
 * virtual machine, and compares the text screen and the trace of events with what is expected.
 * Small helpers build a full expected screen from a few rows and bring live screens and trace
 * events into the same form, so one equality also catches stray characters in the blank parts. The
 * fixtures give the machine its keys first, then fill in the game state that the tested call
 * reads. Events carry a time, so order and waiting are checked as well as content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ui/screen.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

using Screen = std::vector<std::string>;

// An 80-character row holding each text from its column on, blanks elsewhere.
std::string placed(const std::map<int, std::string>& texts) {
    // Columns count from 1, so column 1 lands at index 0. A text must end by column 80, or the row
    // grows and no longer equals a screen row.
    std::string row(80, ' ');
    // The map runs in ascending column order, so a text at column 21 is laid over the blanks of a
    // longer one that began at column 1. The track's books rows rely on this.
    for (const auto& [column, text] : texts) row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

// The whole text screen: the given rows, blanks elsewhere.
Screen screenWith(const std::map<int, std::string>& rows) {
    Screen screen(25, std::string(80, ' '));
    // Row numbers count from 1. A text of exactly 80 characters is taken as a finished row, and a
    // shorter one is padded from column 1, so callers can mix plain literals with placed rows.
    for (const auto& [row, text] : rows)
        screen[static_cast<std::size_t>(row - 1)] = text.size() == 80 ? text : placed({{1, text}});
    return screen;
}

// Reads the screen stored inside a trace event, which lets a test look at a moment that later
// output has since wiped.
Screen screenOf(const Json& event) {
    Screen screen;
    for (const Json& row : event["screen"].array()) screen.push_back(row.str());
    return screen;
}

// Reads the screen as it stands now, after the tested call. Rows 1 to 25 land at indexes 0 to 24,
// so row 18 is element 17 in the checks below.
Screen screenOf(const VirtualGame& vg) {
    Screen screen;
    for (int row = 1; row <= 25; ++row) screen.push_back(vg.row(row));
    return screen;
}

// Keeps trace order, so comparing the result with a list checks the number, order and length of
// the pauses together.
std::vector<double> pausesOf(const std::vector<Json>& trace) {
    std::vector<double> seconds;
    for (const Json& e : eventsOf(trace, "pause")) seconds.push_back(e["seconds"].number());
    return seconds;
}

// When the music queued by the play events has ended, played back to back.
double musicEnd(const std::vector<Json>& trace) {
    double end = 0;
    for (const Json& play : eventsOf(trace, "play")) {
        // A play that comes after the queue has run dry starts at its own time, otherwise its
        // notes are added to the end. Two seconds of notes at 0 and one second at time 1 end at 3,
        // but with the second play at time 5 the end is 6.
        end = std::max(end, play["t"].number());
        for (const Json& note : play["notes"].array()) end += note[2].number();
    }
    return end;
}

// The kind must be 1, 2 or 3, as it also picks the letter: 1 gives w, 2 gives p, 3 gives s.
Bet bet(float amount, int horse, int kind) {
    return Bet{amount, static_cast<float>(horse), std::string(1, "wps"[kind - 1]), kind};
}

// The order matters: the farewell test takes the line for draw n from index n - 1. The leading
// blanks are part of what is compared.
const std::vector<std::string> farewellLines = {
    "                      PLEASE DRIVE HOME SAFELY !",
    "                          HAVE A NICE DAY !",
    "                    PLEASE EXIT THE NEAREST GATE !",
    "                        COME BACK AGAIN SOON !",
    "                        THANK YOU FOR PLAYING !",
    "                   AVOID DELAYS - USE MASS TRANSIT !",
    "               PLEASE VISIT THE SNACK BAR ON THE WAY OUT !",
};

// ---------------------------------------------------------------- the board

TEST(ResultsBoard, ShowsTheFirstThreeAndTheirPricesInTheirColumnsOnTheTextScreen) {
    VirtualGame vg;
    Game& game = *vg.game;
    game.race.number = 10;
    game.finishOrder = {5, 2, 8};
    // Odds this short make the board independent of the drawn factors. The win price is 1.8 x 1.5
    // = 2.70, and even the highest place factor, 0.90, gives only 2.43, under the floor of 2.55.
    for (HorseEntry& horse : game.race.horses) horse.oddsValue = 1.5f;
    // Starting in graphics mode makes the board's own change to text mode show up as a second mode
    // event.
    setScreenMode(vg.platform, ScreenMode::Graphics);
    showRaceResults(game);

    EXPECT_EQ(screenOf(vg),
              screenWith({
                  {3, "            --------- RESULTS FOR RACE NUMBER  10  --------"},
                  {5, "PLACE     HORSE                   WIN              PLACE              SHOW"},
                  {6, "*****     *****                   ***              *****              ****"},
                  {8, placed({{1, "1st ---   #  5 "}, {27, "      $2.70"}, {46, "      $2.55"}, {64, "      $2.40"}})},
                  {10, placed({{1, "2nd ---   #  2 "}, {46, "      $2.55"}, {64, "      $2.40"}})},
                  {12, placed({{1, "3rd ---   #  8 "}, {64, "      $2.40"}})},
              }));
    auto trace = vg.trace();
    auto modes = eventsOf(trace, "mode");
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[1]["mode"].str(), "text");
    // The change to text must come no later than the first pause, or the player would wait in
    // front of the wrong mode.
    EXPECT_LE(modes[1]["t"].number(), eventsOf(trace, "pause")[0]["t"].number());
    EXPECT_EQ(pausesOf(trace), (std::vector<double>{0.5, 5}));
}

// ---------------------------------------------------------------- settlement

TEST(Settlement, EachPositionAndKindReturnsItsPriceOrNothing) {
    // The prices stand in the order win, place, show for the winner, place and show for the
    // second, show for the third. They are for two dollars, so a 4-dollar win ticket at 10 returns
    // 4 / 2 x 10 = 20.
    const RacePayoffs prices{10, 6, 4, 8, 5, 3};
    const std::array<int, 3> order{4, 7, 2};
    struct Case {
        int horse;
        int kind;
        float returned;  // for a 4-dollar ticket
    };
    // Four finishing positions by three kinds of ticket. Horse 1 is not in the finish order, so it
    // stands for the rest of the field.
    const Case cases[] = {
        {4, 1, 20}, {4, 2, 12}, {4, 3, 8},   // the winner
        {7, 1, 0},  {7, 2, 16}, {7, 3, 10},  // second
        {2, 1, 0},  {2, 2, 0},  {2, 3, 6},   // third
        {1, 1, 0},  {1, 2, 0},  {1, 3, 0},   // fourth or worse
    };
    for (const Case& c : cases) {
        EXPECT_EQ(betReturn(bet(4, c.horse, c.kind), order, prices), c.returned) << c.horse << " kind " << c.kind;
    }
    // Not rounded to cents: 15.525, not 15.53.
    EXPECT_FLOAT_EQ(betReturn(bet(3, 4, 1), order, RacePayoffs{10.35f, 6, 4, 8, 5, 3}), 15.525f);
}

// Two players after race 2, with horses 4, 7 and 2 placed. A test sets the payoffs, places tickets
// and then calls settleRace, which takes one key for each player, hence the two blanks by default.
class SettlementScreen : public ::testing::Test {
protected:
    explicit SettlementScreen(const std::string& keys = "  ")
        : vg(keys, VirtualMachineSetup{43200, "01-02-1990", {}, {}, {}}) {
        game.race.number = 2;
        game.finishOrder = {4, 7, 2};
        for (int j = 1; j <= horsesPerRace; ++j) {
            // The odds differ from horse to horse, so a record shows whose odds it copied: horse 4
            // gets 4 + 1 over 4 % 3 + 1, which is 5 to 2, and horse 7 gets 8 to 2.
            HorseEntry& horse = game.race.horses[static_cast<std::size_t>(j - 1)];
            horse.oddsNumerator = static_cast<std::int16_t>(j + 1);
            horse.oddsDenominator = static_cast<std::int16_t>(j % 3 + 1);
        }
        game.playerCount = 2;
        game.players[0].name = "ALICE";
        game.players[1].name = "BOB";
        resetAccounts(game);
    }
    // Replaces a player's tickets for the coming race; players count from 0 here. Slots past the
    // new count keep their old bets, so betCount alone says which tickets are live, and an empty
    // list means no bets.
    void place(int player, std::vector<Bet> bets) {
        Player& p = game.players[static_cast<std::size_t>(player)];
        p.betCount = static_cast<int>(bets.size());
        for (std::size_t i = 0; i < bets.size(); ++i) p.bets[i] = bets[i];
    }
    // The machine must be declared before the reference, because members are set up in declaration
    // order and game is bound to an object that vg holds.
    VirtualGame vg;
    Game& game = *vg.game;
};

TEST_F(SettlementScreen, SumsUnroundedReturnsAndShowsTheEarningsBlockUnderTheBoard) {
    game.payoffs = {10.35f, 6, 4, 8, 5, 3};
    place(0, {bet(3, 4, 1), bet(3, 4, 1)});
    // One line of the board is put up beforehand to prove that clearing the earnings block leaves
    // the rows above it alone.
    printAt(vg.platform, 12, 1, "3rd ---   #  2 ");
    settleRace(game);

    auto inputs = eventsOf(vg.trace(), "input");
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(screenOf(inputs[0]),
              screenWith({
                  {12, "3rd ---   #  2 "},
                  {14, "          ALICE  -------- EARNINGS FOR RACE NUMBER  2 "},
                  {16, placed({{1, "THIS RACE BET ----        $6.00"}, {50, "TOTAL BET ----        $6.00"}})},
                  {17, placed({{1, "THIS RACE WON ----       $31.05"}, {50, "TOTAL WON ----       $31.05"}})},
                  {18, placed({{1, "NET THIS RACE ----       $25.05"}, {50, "TOTAL NET ----       $25.05"}})},
                  {20, "                   HIT ANY KEY TO CONTINUE ."},
              }));
    // The first block is gone, to the last character, before the next one is written.
    EXPECT_EQ(screenOf(inputs[1]),
              screenWith({
                  {12, "3rd ---   #  2 "},
                  {14, "          BOB  -------- EARNINGS FOR RACE NUMBER  2 "},
                  {16, placed({{1, "THIS RACE BET ----        $0.00"}, {50, "TOTAL BET ----        $0.00"}})},
                  {17, placed({{1, "THIS RACE WON ----        $0.00"}, {50, "TOTAL WON ----        $0.00"}})},
                  {18, placed({{1, "NET THIS RACE ----        $0.00"}, {50, "TOTAL NET ----        $0.00"}})},
                  {20, "                   HIT ANY KEY TO CONTINUE ."},
              }));
    // The last player's block is cleared too once the key is taken, so only the board line is
    // left.
    EXPECT_EQ(screenOf(vg), screenWith({{12, "3rd ---   #  2 "}}));
    EXPECT_EQ(pausesOf(vg.trace()), (std::vector<double>{0.5, 0.5}));
}

// Four keys: two players in each of two races.
class TwoRaces : public SettlementScreen {
protected:
    TwoRaces() : SettlementScreen("    ") {}
};

// Settles two races without resetting the accounts between them. ALICE bets 10 and gets 2 / 2 x
// 4.60 back, a net of -5.40, while BOB's 4 on the second horse to place returns 4 / 2 x 8 = 16.
TEST_F(TwoRaces, RaceSumsStartAgainWhileCardSumsRunOnAndLossesShowNegative) {
    game.payoffs = {10, 6, 4.6f, 8, 5, 3};
    place(0, {bet(2, 4, 3), bet(8, 1, 1)});  // a show ticket on the winner pays show1
    place(1, {bet(4, 7, 2)});
    settleRace(game);
    EXPECT_EQ(screenOf(eventsOf(vg.trace(), "input")[0])[17],
              placed({{1, "NET THIS RACE ----       $-5.40"}, {50, "TOTAL NET ----       $-5.40"}}));

    game.race.number = 3;
    // With no tickets ALICE's race sums must drop to zero, while her card sums stay at 10.00 bet
    // and 4.60 won.
    place(0, {});
    place(1, {bet(2, 2, 1), bet(2, 2, 3)});  // a win ticket on the third returns nothing
    settleRace(game);
    // The trace still holds the first race, so inputs 0 and 1 belong to it and 2 and 3 to the
    // second.
    auto inputs = eventsOf(vg.trace(), "input");
    ASSERT_EQ(inputs.size(), 4u);
    const Screen alice = screenOf(inputs[2]);
    EXPECT_EQ(alice[15], placed({{1, "THIS RACE BET ----        $0.00"}, {50, "TOTAL BET ----       $10.00"}}));
    EXPECT_EQ(alice[16], placed({{1, "THIS RACE WON ----        $0.00"}, {50, "TOTAL WON ----        $4.60"}}));
    EXPECT_EQ(alice[17], placed({{1, "NET THIS RACE ----        $0.00"}, {50, "TOTAL NET ----       $-5.40"}}));
    const Screen bob = screenOf(inputs[3]);
    EXPECT_EQ(bob[13], placed({{1, "          BOB  -------- EARNINGS FOR RACE NUMBER  3 "}}));
    // BOB's 4 now joins the earlier 4. The show ticket on the third horse returns 3, so his card
    // stands at 16 + 3 = 19 won and 19 - 8 = 11 net.
    EXPECT_EQ(bob[15], placed({{1, "THIS RACE BET ----        $4.00"}, {50, "TOTAL BET ----        $8.00"}}));
    EXPECT_EQ(bob[16], placed({{1, "THIS RACE WON ----        $3.00"}, {50, "TOTAL WON ----       $19.00"}}));
    EXPECT_EQ(bob[17], placed({{1, "NET THIS RACE ----       $-1.00"}, {50, "TOTAL NET ----       $11.00"}}));
}

// Five tickets go to the same list, highest return first. Both players have a return of 10, so the
// amount bet and the odds show which ticket took which place.
TEST_F(SettlementScreen, OffersEveryTicketToTheCardListInTheOrderTheyWereSettled) {
    game.payoffs = {10, 6, 4, 8, 5, 3};
    place(0, {bet(2, 4, 1), bet(4, 2, 3), bet(2, 1, 1)});  // returns 10, 6, 0
    place(1, {bet(4, 7, 3), bet(2, 7, 2)});                // returns 10, 8
    settleRace(game);
    const ChampionList& list = game.cardBook.lists[0];
    EXPECT_EQ(list[0].name, "ALICE");  // offered first, so ahead of the equal return
    EXPECT_EQ(list[0].amount, 10);
    EXPECT_EQ(list[0].amountBet, 2);
    EXPECT_EQ(list[0].oddsNumerator, 5);
    EXPECT_EQ(list[0].oddsDenominator, 2);
    // The machine's date has a four-digit year, but the record keeps only the last two digits.
    EXPECT_EQ(list[0].datePlayed, "01-02-90");
    EXPECT_EQ(list[1].name, "BOB");
    EXPECT_EQ(list[1].amountBet, 4);
    // Horse 7's odds are kept as 8 to 2, not reduced to 4 to 1.
    EXPECT_EQ(list[1].oddsNumerator, 8);
    EXPECT_EQ(list[1].oddsDenominator, 2);
    EXPECT_EQ(list[2].name, "BOB");
    EXPECT_EQ(list[2].amount, 8);
    // Settling tickets fills the first list only; the second stays empty.
    EXPECT_TRUE(game.cardBook.lists[1][0].name.empty());

    // A reset has to clear the card's list as well as the players' totals, or the last card's
    // tickets would compete with the next card's.
    resetAccounts(game);
    EXPECT_EQ(game.cardBook.lists[0][0].amount, 0);
    EXPECT_EQ(game.players[0].totalBet, 0);
    EXPECT_EQ(game.players[1].totalWon, 0);
}

// ---------------------------------------------------------------- end of the card

class EndOfCard : public ::testing::Test {
protected:
    // Leaves the game as it stands after the last race. The players put in 20 + 30 + 10 = 60 and
    // got back 45.50 + 12 + 10 = 67.50, which gives one winner, one loser and one who broke even.
    explicit EndOfCard(const std::string& keys) : vg(keys, VirtualMachineSetup{43200, "01-02-1990", {}, {}, {}}) {
        // The data file goes to a scratch folder of the test's own; the path ends in a slash,
        // ready for a file name to follow.
        game.gameDir = dir.path.string() + "/";
        game.playerCount = 3;
        const char* names[] = {"ALICE", "BOB", "CARL"};
        const float bets[] = {20, 30, 10};
        const float wins[] = {45.5f, 12, 10};
        for (std::size_t i = 0; i < 3; ++i) {
            game.players[i].name = names[i];
            game.players[i].totalBet = bets[i];
            game.players[i].totalWon = wins[i];
        }
        // This ticket is put straight into the card's list, since no race is settled here. It is
        // what the circle should show for this card and what the all-time list should take over.
        game.cardBook.lists[0][0] = ChampionRecord{"ALICE", 27, 5, 5, 1, "01-02-90"};
        playMusic(vg.platform, "mb t180 l8 cdefgab");  // the tune after the last race
    }
    // Declared before the machine, so the folder is destroyed after it and outlives the game that
    // uses it.
    ScratchDir dir;
    VirtualGame vg;
    Game& game = *vg.game;
};

// The capital Y is refused, the small y accepts, and the two blanks leave the circle and then the
// books.
class EndOfCardViewing : public EndOfCard {
protected:
    EndOfCardViewing() : EndOfCard("Yy  ") {}
};

TEST_F(EndOfCardViewing, AsksAfterTheTuneThenWritesTheFileShowsTheCircleTheBooksAndTheFarewell) {
    runEndOfCard(game);
    auto trace = vg.trace();
    auto inputs = eventsOf(trace, "input");
    ASSERT_EQ(inputs.size(), 4u);

    const Screen question = screenWith({{9, "                         RACES OVER !"},
                                        {10, "                         **********  "},
                                        {12, "          DO YOU WANT TO VIEW THE LIST OF CHAMPION BETTORS ?  (y/n)"}});
    EXPECT_EQ(screenOf(inputs[0]), question);
    EXPECT_EQ(inputs[0]["cursor"][0].number(), 13);
    EXPECT_EQ(screenOf(inputs[1]), question);  // "Y" rang the bell and was not taken
    EXPECT_EQ(eventsOf(trace, "beep").size(), 1u);
    auto plays = eventsOf(trace, "play");
    // The first play is the fixture's own tune and the last two belong to the books, as the run
    // without viewing shows. The two between come with the circle.
    ASSERT_EQ(plays.size(), 5u);
    const double afterRaceTuneEnd = plays[0]["t"].number() + [&] {
        double total = 0;
        for (const Json& note : plays[0]["notes"].array()) total += note[2].number();
        return total;
    }();
    // The question may not come up while the tune still sounds. The small margin allows for
    // rounding in the summed note lengths.
    EXPECT_GE(inputs[0]["t"].number(), afterRaceTuneEnd - 1e-3);

    // Card results: ALICE won 25.50, BOB lost 18, CARL broke even and enters neither list.
    EXPECT_EQ(std::filesystem::file_size(dir.path / "players.dat"), 520u);
    // The first all-time list takes the best ticket, the second net winnings over the card and the
    // third net losses. Losses are kept as positive amounts, so BOB's 12 - 30 is stored as 18.
    EXPECT_EQ(game.allTime.lists[0][0].name, "ALICE");
    EXPECT_EQ(game.allTime.lists[1][0].name, "ALICE");
    EXPECT_EQ(game.allTime.lists[1][0].amount, 25.5f);
    EXPECT_EQ(game.allTime.lists[1][1].amount, 0);
    EXPECT_EQ(game.allTime.lists[2][0].name, "BOB");
    EXPECT_EQ(game.allTime.lists[2][0].amount, 18);
    EXPECT_EQ(game.allTime.lists[2][1].amount, 0);

    const Screen circle = screenOf(inputs[2]);
    EXPECT_EQ(circle[0], placed({{1, "              THE WINNER'S CIRCLE ----- CHAMPION BETTORS !"}}));
    EXPECT_EQ(circle[6], placed({{1, "- THIS RACING CARD -"},
                                 {24, "1."},
                                 {27, "ALICE"},
                                 {40, "     $27.00"},
                                 {52, "      $5.00"},
                                 {66, " 5:1"},
                                 {72, "01-02-90"}}));
    // The lists of net results have no ticket behind them, so the bet and odds columns stay blank.
    EXPECT_EQ(circle[14],
              placed({{1, "    - ALL TIME -"}, {24, "1."}, {27, "ALICE"}, {40, "     $25.50"}, {72, "01-02-90"}}));
    EXPECT_EQ(circle[18],
              placed({{1, "    - ALL TIME -"}, {24, "1."}, {27, "BOB"}, {40, "     $18.00"}, {72, "01-02-90"}}));
    EXPECT_EQ(circle[19], placed({{1, "   most lost on an"}}));
    EXPECT_EQ(plays[1]["music"].str(), "mb o3  t55 l4el8g.l16gl8cdecl8dl16d.l32dl8dl16ed cl32cd l16ec l4d");

    // Track's books and farewell; a new file holds this card alone, so both columns agree.
    const Screen last = screenOf(inputs[3]);
    // The farewell is drawn at random, so the row is read off the screen, must match exactly one
    // known line, and is then put into the expected screen. The known lines are padded first,
    // because a screen row always has 80 characters.
    const std::string farewell = last[13];
    EXPECT_EQ(std::count_if(farewellLines.begin(), farewellLines.end(),
                            [&](const std::string& line) {
                                return placed({{1, line}}) == farewell;
                            }),
              1);
    EXPECT_EQ(
        last,
        screenWith({
            {3, "              THIS RACING CARD                             ALL TIME"},
            {4, "              ****************                             ********"},
            {6, placed({{1, "track took in  ---                           track took in  ---"},
                        {21, "     $60.00"},
                        {66, "     $60.00"}})},
            {8, placed({{1, "track paid out ---                           track paid out ---"},
                        {21, "     $67.50"},
                        {66, "     $67.50"}})},
            {10,
             placed({{1, "TRACK LOST     ---"}, {21, "      $7.50"}, {46, "TRACK LOST     ---"}, {66, "      $7.50"}})},
            {14, farewell},
            {19, "                     HIT ANY KEY TO EXIT THE GAME !"},
            {20, "                     ****************************"},
        }));
    EXPECT_EQ(plays[3]["music"].str(), "mb t180 l8");
    // The refused Y counts as a key as well, so all four keys were used up.
    EXPECT_EQ(eventsOf(trace, "key").size(), 4u);
}

// The n declines the list of champions and the blank leaves the books.
class EndOfCardNotViewing : public EndOfCard {
protected:
    EndOfCardNotViewing() : EndOfCard("n ") {}
};

TEST_F(EndOfCardNotViewing, GoesStraightToTheBooksButStillUpdatesTheFile) {
    runEndOfCard(game);
    auto trace = vg.trace();
    auto inputs = eventsOf(trace, "input");
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(screenOf(inputs[1])[2],
              placed({{1, "              THIS RACING CARD                             ALL TIME"}}));
    auto plays = eventsOf(trace, "play");
    ASSERT_EQ(plays.size(), 3u);  // the tune after the race, then the books' lead-in and tune
    EXPECT_EQ(plays[1]["music"].str(), "mb t180 l8");
    // Declining only skips the viewing: the file is still written, and the all-time totals below
    // still take in this card's 60 and 67.50.
    EXPECT_EQ(std::filesystem::file_size(dir.path / "players.dat"), 520u);
    EXPECT_EQ(game.allTime.tookIn, 60);
    EXPECT_EQ(game.allTime.paidOut, 67.5f);
}

// ---------------------------------------------------------------- the track's books

TEST(TrackBooks, VerdictsCarryTheSignAndDifferencesShowPositive) {
    // One side of the books: the two totals put in, then the texts expected for them, for the
    // verdict and for the difference.
    struct Book {
        float tookIn, paidOut;
        const char* tookInText;
        const char* paidOutText;
        const char* verdict;
        const char* difference;
    };
    struct Case {
        Book card, allTime;
    };
    // The track has made money only if it took in more than it paid out, so equal totals, zero
    // included, read as lost with a difference of $0.00. Each case pairs two books so that a
    // mix-up of the columns would show.
    const Case cases[] = {
        {{0, 0, "      $0.00", "      $0.00", "TRACK LOST     ---", "      $0.00"},
         {100, 60.25f, "    $100.00", "     $60.25", "TRACK MADE     +++", "     $39.75"}},
        {{40.5f, 40.5f, "     $40.50", "     $40.50", "TRACK LOST     ---", "      $0.00"},
         {40.5f, 40.5f, "     $40.50", "     $40.50", "TRACK LOST     ---", "      $0.00"}},
        {{50, 75.25f, "     $50.00", "     $75.25", "TRACK LOST     ---", "     $25.25"},
         {150, 135.5f, "    $150.00", "    $135.50", "TRACK MADE     +++", "     $14.50"}},
        {{10, 10.01f, "     $10.00", "     $10.01", "TRACK LOST     ---", "      $0.01"},
         {10.01f, 10, "     $10.01", "     $10.00", "TRACK MADE     +++", "      $0.01"}},
    };
    for (const Case& c : cases) {
        // A new machine for each case gives a blank screen and an empty trace, so nothing carries
        // over from the case before.
        VirtualGame vg;
        Game& game = *vg.game;
        game.cardBook.tookIn = c.card.tookIn;
        game.cardBook.paidOut = c.card.paidOut;
        game.allTime.tookIn = c.allTime.tookIn;
        game.allTime.paidOut = c.allTime.paidOut;
        showTrackBooks(game);
        EXPECT_EQ(screenOf(vg), screenWith({
                                    {3, "              THIS RACING CARD                             ALL TIME"},
                                    {4, "              ****************                             ********"},
                                    {6, placed({{1, "track took in  ---                           track took in  ---"},
                                                {21, c.card.tookInText},
                                                {66, c.allTime.tookInText}})},
                                    {8, placed({{1, "track paid out ---                           track paid out ---"},
                                                {21, c.card.paidOutText},
                                                {66, c.allTime.paidOutText}})},
                                    {10, placed({{1, c.card.verdict},
                                                 {21, c.card.difference},
                                                 {46, c.allTime.verdict},
                                                 {66, c.allTime.difference}})},
                                }))
            << c.card.tookInText << c.card.paidOutText;
        auto plays = eventsOf(vg.trace(), "play");
        ASSERT_EQ(plays.size(), 2u);
        EXPECT_EQ(plays[0]["music"].str(), "mb t180 l8");
        EXPECT_EQ(plays[1]["music"].str().front(), ' ');
    }
}

// ---------------------------------------------------------------- farewell

TEST(Farewell, DrawsTheLineThenWaitsForTheTuneShowsItOnRow14AndAsksForTheLastKey) {
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        VirtualGame vg(" ");
        Game& game = *vg.game;
        game.random = Random{seed * 1000003};
        // A copy of the generator makes the same draw ahead of the game, which tells the test
        // which line to expect and what state one draw leaves behind.
        Random expected = game.random;
        const int n = drawWhole(expected, 1, 7);
        // Music is queued first so that there is something to wait for; the pause below may begin
        // only when it has ended.
        playMusic(vg.platform, "mb t180 l8 cdefgab");
        sayFarewell(game);

        EXPECT_EQ(game.random.state, expected.state);  // one draw, no more
        auto trace = vg.trace();
        auto inputs = eventsOf(trace, "input");
        ASSERT_EQ(inputs.size(), 1u);
        EXPECT_EQ(screenOf(inputs[0]), screenWith({{14, farewellLines[static_cast<std::size_t>(n - 1)]},
                                                   {19, "                     HIT ANY KEY TO EXIT THE GAME !"},
                                                   {20, "                     ****************************"}}));
        auto pauses = eventsOf(trace, "pause");
        ASSERT_EQ(pauses.size(), 1u);
        EXPECT_EQ(pauses[0]["seconds"].number(), 6);
        EXPECT_GE(pauses[0]["t"].number(), musicEnd(trace) - 1e-3);
        seen.insert(farewellLines[static_cast<std::size_t>(n - 1)]);
    }
    // The seeds are fixed, so the 40 runs draw the same lines each time, and all seven must turn
    // up among them.
    EXPECT_EQ(seen.size(), 7u);
}

}  // namespace
}  // namespace hoofbeat::test
