/*
 * Pays the tickets of one race and shows each player's earnings in turn. settleRace zeroes the
 * race figures, then settlePlayer adds up bets and returns and carries them into the card totals
 * before showEarnings prints both. The finishing order and game.payoffs must already be set. The
 * totals keep growing from race to race until resetAccounts clears them.
 */
#include "game/core/game.h"
#include "game/ui/numbers.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

constexpr int firstEarningsRow = 14;
constexpr int lastEarningsRow = 21;
constexpr int cardColumn = 50;

// The price each kind of ticket (win, place, show) earns on the horse at
// each position; none where the ticket does not pay.
constexpr std::array<std::array<float RacePayoffs::*, 3>, 3> priceTable{{
    {&RacePayoffs::win1, &RacePayoffs::place1, &RacePayoffs::show1},
    {nullptr, &RacePayoffs::place2, &RacePayoffs::show2},
    {nullptr, nullptr, &RacePayoffs::show3},
}};

void showEarnings(Game& game, const Player& player) {
    Platform& p = game.platform;
    printAt(p, firstEarningsRow, 1,
            repeated(' ', 10) + player.name + "  -------- EARNINGS FOR RACE NUMBER " +
                numericForm(static_cast<float>(game.race.number)));
    printAt(p, 16, 1, "THIS RACE BET ----  " + moneyFormat(player.raceBet));
    printAt(p, 17, 1, "THIS RACE WON ----  " + moneyFormat(player.raceWon));
    printAt(p, 18, 1, "NET THIS RACE ----  " + moneyFormat(player.raceWon - player.raceBet));
    printAt(p, 16, cardColumn, "TOTAL BET ----  " + moneyFormat(player.totalBet));
    printAt(p, 17, cardColumn, "TOTAL WON ----  " + moneyFormat(player.totalWon));
    printAt(p, 18, cardColumn, "TOTAL NET ----  " + moneyFormat(player.totalWon - player.totalBet));
    printAt(p, 20, 1, "                   HIT ANY KEY TO CONTINUE .");
}

// Every ticket goes to the card's list of highest payoffs, a losing one too:
// the list only takes what beats an entry.
void settlePlayer(Game& game, Player& player) {
    // Adds to raceBet instead of setting it, so it relies on settleRace having zeroed the figure.
    for (int b = 0; b < player.betCount; ++b) player.raceBet += player.bets[static_cast<std::size_t>(b)].amount;
    for (int b = 0; b < player.betCount; ++b) {
        const Bet& bet = player.bets[static_cast<std::size_t>(b)];
        const float won = betReturn(bet, game.finishOrder, game.payoffs);
        player.raceWon += won;
        const HorseEntry& horse = game.race.horses[static_cast<std::size_t>(bet.horse) - 1];
        offerToCardList(game.cardBook, 1,
                        ChampionRecord{player.name, won, bet.amount, horse.oddsNumerator, horse.oddsDenominator,
                                       recordDate(todaysDate(game.platform))});
    }
    // The race enters the totals once, after all tickets are counted; settling the same race twice
    // would double it.
    player.totalBet += player.raceBet;
    player.totalWon += player.raceWon;
}

}  // namespace

void resetAccounts(Game& game) {
    for (Player& player : game.players) {
        player.raceBet = 0;
        player.raceWon = 0;
        player.totalBet = 0;
        player.totalWon = 0;
    }
    // Replaces the whole card book, so its lists go together with the tookIn and paidOut figures.
    game.cardBook = ChampionBook{};
}

// Looks up where the bet's horse finished and pays by that position and the kind of ticket. Prices
// are per 2 dollars, so 10 dollars to place on the second horse at a place2 of 5.00 returns 10 * 5
// / 2 = 25. A horse outside the first three returns 0. bet.kind must be 1 to 3, as it indexes the
// table directly.
float betReturn(const Bet& bet, const std::array<int, 3>& finishOrder, const RacePayoffs& payoffs) {
    for (std::size_t position = 0; position < finishOrder.size(); ++position) {
        if (bet.horse != static_cast<float>(finishOrder[position])) continue;
        float RacePayoffs::*price = priceTable[position][static_cast<std::size_t>(bet.kind - 1)];
        return price == nullptr ? 0.0f : bet.amount * (payoffs.*price) / 2;
    }
    return 0;
}

void settleRace(Game& game) {
    Platform& p = game.platform;
    for (Player& player : game.players) {
        player.raceBet = 0;
        player.raceWon = 0;
    }
    for (int i = 0; i < game.playerCount; ++i) {
        Player& player = game.players[static_cast<std::size_t>(i)];
        settlePlayer(game, player);
        showEarnings(game, player);
        waitForKey(p);
        printAt(p, lastEarningsRow, 1, "                   *********************** ");
        // Wipes from the bottom up and stops at row 14, so the results board above stays for the
        // next player.
        for (int row = lastEarningsRow; row >= firstEarningsRow; --row) clearRowPart(p, row, 1, 78);
        pauseSeconds(p, 0.5);
    }
}

}  // namespace hoofbeat
