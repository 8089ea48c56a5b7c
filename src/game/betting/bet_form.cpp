// The bet form under each race's card: every player types up to ten win,
// place and show bets, one line each, every field checked as it is entered.
#include <cmath>
#include <string>
#include <string_view>

#include "game/core/game.h"
#include "game/ui/numbers.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

constexpr int lastFormRow = 24;
constexpr int betsPerScreen = 5;
constexpr float minimumBet = 2;
// A card returns at most 100 tickets a player at 89.91 for 2 dollars, for ten
// players; stakes up to 1e33 keep every sum of a card, and the books, finite.
constexpr float largestBet = 1e33f;
constexpr std::string_view betTypes = "wps";  // kind 1, 2, 3

struct Field {
    int column;
    int width;  // blanked when an entry is refused
    std::string_view prompt;
    bool (*accepted)(std::string_view text);
};

bool startsWithDigit(std::string_view text, char lowest) {
    return !text.empty() && text[0] >= lowest && text[0] <= '9';
}

// An empty amount ends the player's bets. An amount so large that the sums
// it reaches would overflow to infinity (or one too large for a float at
// all) would poison the sums and the champion file, so it is refused.
bool acceptedAmount(std::string_view text) {
    if (text.empty()) return true;
    const float value = readNumber(text);
    return startsWithDigit(text, '0') && value >= minimumBet && value <= largestBet;
}

// A fraction such as 1.5 could never match a finishing horse, so only the
// whole numbers 1 to 8 are taken.
bool acceptedHorse(std::string_view text) {
    const float value = readNumber(text);
    return value >= 1 && value <= horsesPerRace && startsWithDigit(text, '1') && std::floor(value) == value;
}

bool acceptedBetType(std::string_view text) { return text.size() == 1 && betTypes.find(text[0]) != betTypes.npos; }

constexpr Field amountField{1, 15, "$ ", acceptedAmount};
constexpr Field horseField{25, 10, " ", acceptedHorse};
constexpr Field betTypeField{44, 5, " ", acceptedBetType};

// The form starts below the race card on screen, or below the short header
// when the players have the card on paper.
int betTopRow(char cardMode) { return cardMode == 'p' ? 10 : 15; }

// Asks the field on row until it is accepted; every refused entry rings the
// bell and is blanked over the field's width before it is asked again.
std::string readField(Platform& p, int row, const Field& field) {
    for (;;) {
        locate(p, row, field.column);
        std::string text = takeLineText(lineEntry(p, field.prompt));
        if (field.accepted(text)) return text;
        bell(p);
        clearRowPart(p, row, field.column, field.width);
    }
}

void blankRows(Platform& p, int fromRow, int width) {
    for (int row = lastFormRow; row >= fromRow; --row) clearRowPart(p, row, 1, width);
}

void enterPlayerBets(Game& game, Player& player) {
    Platform& p = game.platform;
    const int topRow = betTopRow(game.cardMode);
    const int firstBetRow = topRow + 4;

    printAt(p, topRow, 1, " " + player.name + "         ");
    printAtContinued(p, topRow, 12,
                     " ---- ENTER BETS FOR RACE " + numericForm(static_cast<float>(game.race.number)) +
                         "    max. = 10 bets    min. bet = $2");
    lineEnd(p);
    lineEnd(p);
    printLine(p, "dollar amount       horse number       type of bet (w)in /(p)lace /(s)how");
    printLine(p, "-------------       ------------       ----------- ");
    locate(p, firstBetRow, 1);

    // The tenth bet ends the form as an empty amount would: there is no slot
    // for an eleventh.
    int count = 0;
    while (count < maxBets) {
        const int row = p.text.row;
        const std::string amount = readField(p, row, amountField);
        if (amount.empty()) break;
        Bet& bet = player.bets[static_cast<std::size_t>(count)];
        bet.amount = readNumber(amount);
        bet.horse = readNumber(readField(p, row, horseField));
        bet.letter = readField(p, row, betTypeField);
        if (game.cardMode == 'p') printLine(p);  // double spaced under the short header
        bet.kind = static_cast<int>(betTypes.find(bet.letter[0])) + 1;
        ++count;
        if (count % betsPerScreen == 0) {
            blankRows(p, firstBetRow, 75);
            locate(p, firstBetRow, 1);
        }
    }

    blankRows(p, topRow, 79);
    player.betCount = count;
    pauseSeconds(p, 0.5);
}

}  // namespace

void askBetRecord(Game& game) {
    Platform& p = game.platform;
    printLine(p, "         DO YOU WANT A PRINTED RECORD OF BETS ?  (y/n) ");
    game.betRecordWanted = askKey(p, "yn");
    game.betRecordAsked = true;
}

void enterBets(Game& game) {
    locate(game.platform, betTopRow(game.cardMode), 1);
    if (!game.betRecordAsked) askBetRecord(game);
    for (int i = 0; i < game.playerCount; ++i) enterPlayerBets(game, game.players[static_cast<std::size_t>(i)]);
}

}  // namespace hoofbeat
