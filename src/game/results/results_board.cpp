/*
 * Prints the finishing order and the six prices of the race just run. The prices shown are the
 * ones computePayoffs stores in game.payoffs, and settleRace pays the tickets from that same
 * record, so the board has to be produced before the bets are settled.
 */
#include "game/core/game.h"
#include "game/ui/numbers.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

constexpr int winColumn = 27;
constexpr int placeColumn = 46;
constexpr int showColumn = 64;

void printPrice(Platform& p, int row, int column, float price) { printAt(p, row, column, moneyFormat(price)); }

}  // namespace

// The prices are set before anything is shown; the board then stands on rows
// 1 to 12 while every player's earnings are settled beneath it.
void showRaceResults(Game& game) {
    Platform& p = game.platform;
    computePayoffs(game);
    leaveGraphicsScreen(game);
    pauseSeconds(p, 0.5);

    // numericForm brings its own blanks on both sides, so horse 3 prints as "#  3 ".
    const auto number = [](int value) { return numericForm(static_cast<float>(value)); };
    printAt(p, 3, 1, "            --------- RESULTS FOR RACE NUMBER " + number(game.race.number) + " --------");
    printAt(p, 5, 1, "PLACE     HORSE                   WIN              PLACE              SHOW");
    printAt(p, 6, 1, "*****     *****                   ***              *****              ****");
    printAt(p, 8, 1, "1st ---   # " + number(game.finishOrder[0]));
    printAt(p, 10, 1, "2nd ---   # " + number(game.finishOrder[1]));
    printAt(p, 12, 1, "3rd ---   # " + number(game.finishOrder[2]));

    const RacePayoffs& prices = game.payoffs;
    // Second place has no win price and third has only a show price, the same gaps as the null
    // entries of priceTable.
    printPrice(p, 8, winColumn, prices.win1);
    printPrice(p, 8, placeColumn, prices.place1);
    printPrice(p, 8, showColumn, prices.show1);
    printPrice(p, 10, placeColumn, prices.place2);
    printPrice(p, 10, showColumn, prices.show2);
    printPrice(p, 12, showColumn, prices.show3);
    pauseSeconds(p, 5);
}

}  // namespace hoofbeat
