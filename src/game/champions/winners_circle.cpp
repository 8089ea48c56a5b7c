/*
 * Draws the champions screen as four blocks of ranked records: the card's best single payoffs,
 * then the three all-time lists. All headings and labels go up first, and the entries are then
 * filled in block by block with short pauses. A block's index selects its labels, its rows and its
 * list, so the tables behind these must keep the same order. The question whether to view the
 * screen is asked separately, and updateChampionFile has to run before the screen is shown, since
 * it sets the all-time lists.
 */
#include "game/core/game.h"
#include "game/ui/numbers.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

// One block of the winner's circle: its label lines start at firstRow, its
// separator follows them.
struct CircleBlock {
    // Printed from column 1, so a label must end before column 24, where the rank goes.
    std::array<std::string_view, 3> labels;
    bool showsTicket;  // stake and odds belong to the single-payoff lists
};

constexpr std::array<CircleBlock, 4> circleBlocks{{
    {{"- THIS RACING CARD -", "   highest payoff", "   on a single bet"}, true},
    {{"    - ALL TIME -", "   highest payoff", "   on a single bet"}, true},
    {{"    - ALL TIME -", "   most won on an", "  entire racing card"}, false},
    {{"    - ALL TIME -", "   most lost on an", "  entire racing card"}, false},
}};

constexpr int firstBlockRow = 7;
constexpr int blockRows = 4;  // three label rows and the separator

// Block 0 has its labels on rows 7 to 9 and its separator on row 10; block 3 starts at 7 + 3 * 4 =
// 19 and ends on row 22, clear of the prompt on row 24.
int blockRow(std::size_t block) { return firstBlockRow + static_cast<int>(block) * blockRows; }

// Each field is placed at its own column, so a short name does not shift the rest. A 12-character
// name from column 27 ends at column 38, just before the amount at 40.
void showEntry(Platform& p, int row, std::size_t rank, const ChampionRecord& entry, bool showsTicket) {
    printAtContinued(p, row, 24, std::to_string(rank + 1) + ".");
    printAtContinued(p, row, 27, entry.name);
    printAtContinued(p, row, 40, moneyFormat(entry.amount));
    if (showsTicket) {
        printAtContinued(p, row, 52, moneyFormat(entry.amountBet));
        // Only the last digit of the denominator fits; the game's odds never need more.
        printAtContinued(
            p, row, 66,
            twoDigitFormat(entry.oddsNumerator) + ":" + numericText(static_cast<float>(entry.oddsDenominator)).back());
    }
    printAt(p, row, 72, entry.datePlayed);
    pauseSeconds(p, 0.25);
}

void showBlock(Platform& p, std::size_t block, const ChampionList& list) {
    int row = blockRow(block);
    for (std::size_t rank = 0; rank < list.size(); ++rank) {
        // An empty entry takes no row, but the others keep their rank: with the second one empty,
        // the third appears on the block's second row as "3.".
        if (list[rank].amount == 0) continue;
        showEntry(p, row++, rank, list[rank], circleBlocks[block].showsTicket);
    }
}

}  // namespace

char askViewChampions(Game& game) {
    Platform& p = game.platform;
    waitForMusic(p, 0);
    printLine(p, "          DO YOU WANT TO VIEW THE LIST OF CHAMPION BETTORS ?  (y/n)");
    return askKey(p, "yn");
}

void showWinnersCircle(Game& game) {
    Platform& p = game.platform;
    printAt(p, 1, 1, "              THE WINNER'S CIRCLE ----- CHAMPION BETTORS !");
    printAt(p, 2, 1, "              ******************************************");
    playMusic(p, "mb o3  t55 l4el8g.l16gl8cdecl8dl16d.l32dl8dl16ed cl32cd l16ec l4d");
    playMusic(p, "o4el8g.l16gl8cdecl8dl16d.l32dl8dl16ed cl32cd l16ed l4c");
    printAt(p, 4, 1, "                          player's          amount      amount  horse's   date");
    printAt(p, 5, 1, "                            name             won         bet     odds    played");
    printAt(p, 6, 1, "                          ^^^^^^^           ^^^^^^      ^^^^^^  ^^^^^^^  ^^^^^^");
    for (std::size_t block = 0; block < circleBlocks.size(); ++block) {
        const int row = blockRow(block);
        for (std::size_t line = 0; line < circleBlocks[block].labels.size(); ++line) {
            printAt(p, row + static_cast<int>(line), 1, circleBlocks[block].labels[line]);
        }
        printAt(p, row + 3, 1, repeated('=', 79));
        pauseSeconds(p, 0.5);
    }
    pauseSeconds(p, 1);

    // Same order as circleBlocks. Of the card's own lists only the single payoffs are shown here;
    // its other two reach the screen through the all-time lists.
    const std::array<const ChampionList*, 4> lists{&game.cardBook.lists[0], &game.allTime.lists[0],
                                                   &game.allTime.lists[1], &game.allTime.lists[2]};
    for (std::size_t block = 0; block < lists.size(); ++block) {
        // The first block needs no pause, as a full second has just passed.
        if (block > 0) pauseSeconds(p, 1);
        showBlock(p, block, *lists[block]);
    }
    waitForMusic(p, 0);
    printAt(p, 24, 1, "                     HIT ANY KEY TO CONTINUE !");
    waitForKey(p);
}

}  // namespace hoofbeat
