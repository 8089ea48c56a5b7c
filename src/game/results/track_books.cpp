/*
 * Shows what the track took in and paid out, for this card on the left and for all time on the
 * right, and then says goodbye with a line picked at random. showTrackBooks starts a tune that
 * sayFarewell waits for, so the two belong in that order. Neither clears the screen: the farewell
 * is printed beneath the books.
 */
#include <cmath>

#include "game/core/game.h"
#include "game/ui/numbers.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

// The verdict is printed here, so the column has to match the right-hand labels inside the row 6
// and row 8 texts.
constexpr int allTimeColumn = 46;
constexpr int cardAmountColumn = 21;
constexpr int allTimeAmountColumn = 66;

constexpr std::array<std::string_view, 7> farewellLines{
    "                      PLEASE DRIVE HOME SAFELY !",
    "                          HAVE A NICE DAY !",
    "                    PLEASE EXIT THE NEAREST GATE !",
    "                        COME BACK AGAIN SOON !",
    "                        THANK YOU FOR PLAYING !",
    "                   AVOID DELAYS - USE MASS TRANSIT !",
    "               PLEASE VISIT THE SNACK BAR ON THE WAY OUT !",
};

// The track made money only when it paid out less than it took in.
std::string verdict(float tookIn, float paidOut) {
    // Equal sums count as a loss: 200 in and 200 out gives "LOST" with $0.00 beside it.
    return std::string("TRACK ") + (paidOut < tookIn ? "MADE     +++" : "LOST     ---");
}

void showBook(Platform& p, int labelColumn, int amountColumn, float tookIn, float paidOut) {
    printAt(p, 6, amountColumn, moneyFormat(tookIn));
    printAt(p, 8, amountColumn, moneyFormat(paidOut));
    printAt(p, 10, labelColumn, verdict(tookIn, paidOut));
    // The amount is printed without a sign because the verdict already tells the direction.
    printAt(p, 10, amountColumn, moneyFormat(std::fabs(tookIn - paidOut)));
}

}  // namespace

void showTrackBooks(Game& game) {
    Platform& p = game.platform;
    printAt(p, 3, 1, "              THIS RACING CARD                             ALL TIME");
    printAt(p, 4, 1, "              ****************                             ********");
    playRandomTune(game, "mb t180 l8", 15, 5, 7);
    printAt(p, 6, 1, "track took in  ---                           track took in  ---");
    printAt(p, 8, 1, "track paid out ---                           track paid out ---");
    showBook(p, 1, cardAmountColumn, game.cardBook.tookIn, game.cardBook.paidOut);
    showBook(p, allTimeColumn, allTimeAmountColumn, game.allTime.tookIn, game.allTime.paidOut);
}

// The line is chosen before the books' tune has ended.
void sayFarewell(Game& game) {
    Platform& p = game.platform;
    // The second argument is a count, so this draws 1 to 7 and n - 1 stays inside the list.
    const int n = drawWhole(game.random, 1, static_cast<int>(farewellLines.size()));
    waitForMusic(p, 0);
    printAt(p, 14, 1, farewellLines[static_cast<std::size_t>(n - 1)]);
    pauseSeconds(p, 6);
    printAt(p, 19, 1, "                     HIT ANY KEY TO EXIT THE GAME !");
    printAt(p, 20, 1, "                     ****************************");
    waitForKey(p);
}

}  // namespace hoofbeat
