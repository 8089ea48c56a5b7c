// The printed record of a race's bets: one block per player, with empty
// RESULT and PAYOFF columns to fill in by hand after the race.
#include <string>

#include "game/core/game.h"
#include "game/ui/numbers.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

constexpr int linesPerPage = 52;
constexpr int blockLinesBesideBets = 5;  // title, two headings, dashes, empty line

void showPrinting(Platform& p) {
    clearScreen(p);
    printAt(p, 3, 20, "PRINTING");
    printAt(p, 4, 20, "********");
}

// One player's block; false as soon as a printer operation fails.
bool printBlock(Platform& p, const Player& player, int raceNumber) {
    if (!printerLine(p, player.name + " --- BETS FOR RACE NUMBER " + numericForm(static_cast<float>(raceNumber)) +
                            "    +++ write in result after race +++") ||
        !printerLine(p, "      amount    horse    type of bet (w)in/(p)lace/(s)how  RESULT   PAYOFF") ||
        !printerLine(p, "      ------    -----    -----------                       ******   ******")) {
        return false;
    }
    for (int b = 0; b < player.betCount; ++b) {
        const Bet& bet = player.bets[static_cast<std::size_t>(b)];
        if (!printerLine(p, moneyFormat(bet.amount) + "     " + numericText(bet.horse) + "           " + bet.letter)) {
            return false;
        }
        pauseSeconds(p, 0.75);
    }
    return printerLine(p, repeated('-', 78)) && printerLine(p, "");
}

// Prints whole blocks from the next unprinted player while they fit on the
// page; false when the printer failed part way.
bool printPage(Game& game, int& playersPrinted) {
    int linesOnPage = 0;
    while (playersPrinted < game.playerCount) {
        const Player& player = game.players[static_cast<std::size_t>(playersPrinted)];
        linesOnPage += player.betCount + blockLinesBesideBets;
        if (linesOnPage > linesPerPage) return true;
        if (!printBlock(game.platform, player, game.race.number)) return false;
        ++playersPrinted;
    }
    return true;
}

}  // namespace

void printBetRecord(Game& game) {
    Platform& p = game.platform;
    clearScreen(p);
    printAt(p, 3, 15, "  PRINTED RECORD OF BETS.");
    printAt(p, 4, 15, "  -----------------------");
    printAt(p, 6, 10, "once printer is ready hit any key to begin printing");
    waitForKey(p);
    showPrinting(p);
    beginPrintout(p, "record of bets");

    // Until the first page has gone out the printer is not trapped; from its
    // form feed on, a failure drops the page and the current block starts
    // again on a fresh one.
    bool failuresTrapped = false;
    int playersPrinted = 0;
    for (;;) {
        if (printPage(game, playersPrinted)) {
            failuresTrapped = true;
            printerFormFeed(p);  // a failure here leads to the same page end
        } else if (!failuresTrapped) {
            failProgram(p, "printer", "printing failed");
        }
        pauseSeconds(p, 2);
        if (playersPrinted == game.playerCount) {
            endPrintout(p);
            return;
        }

        pauseSeconds(p, 3);
        clearScreen(p);
        printAt(p, 3, 1, "once printer is ready hit any key to resume printing");
        waitForKey(p);
        showPrinting(p);
    }
}

}  // namespace hoofbeat
