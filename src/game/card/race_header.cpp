// The head of every race's bet screen: the race's whole card when the card
// is viewed on screen, a short box when the players hold it on paper.
#include "game/core/game.h"
#include "game/ui/numbers.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

// The box takes columns 52 to 80, and both of those columns hold its stars. Text inside therefore
// starts at column 53 and has 27 columns to fill.
constexpr int boxLeft = 52;
constexpr int lastColumn = 80;

// "DISTANCE =  ..." for the race's distance in track units.
std::string distanceText(int distance) {
    // Each step of 75 units stands for one more eighth of a mile, from 600 up to 750.
    switch (distance) {
        case 600:
            return "DISTANCE =  7/8  mile";
        case 675:
            return "DISTANCE =  1  mile";
        case 750:
            return "DISTANCE =  1 and 1/8  mile";
        default:
            // An unlisted distance gives empty text, so its place on the screen stays blank and no
            // error is raised.
            return {};
    }
}

void showHorseLine(Platform& p, int number, const HorseEntry& horse) {
    printText(p, numericForm(static_cast<float>(number)));
    tabTo(p, 9);
    printText(p, firstNameField(horse.namePart1));
    tabTo(p, 21);
    printText(p, secondNameField(horse.namePart2));
    tabTo(p, 37);
    printText(p, twoDigitFormat(horse.oddsNumerator));
    tabTo(p, 40);
    printLine(p, " : " + numericForm(horse.oddsDenominator));
}

// The horse list flows down the left side by cursor, then the box is drawn at fixed rows and
// columns on the right. The horses start on row 6, and the rule closing the list spans the full
// width, so it has to fall below row 13 or the box would cut into it.
void showRaceCard(Game& game) {
    Platform& p = game.platform;
    const Race& race = game.race;
    clearScreen(p);
    printAtContinued(
        p, 1, 1,
        repeated('-', 22) + " R A C E   N U M B E R     " + numericForm(static_cast<float>(race.number)) + "  ");
    // Placed by column, so a race number of one or two digits does not shift it; 26 dashes from
    // column 55 end at column 80.
    printAt(p, 1, 55, repeated('-', 26));

    locate(p, 3, 1);
    printText(p, " horse");
    tabTo(p, 20);
    printText(p, "horse");
    tabTo(p, 39);
    printLine(p, "betting");
    printText(p, " number");
    tabTo(p, 20);
    printText(p, "name");
    tabTo(p, 39);
    printLine(p, "odds");
    printText(p, repeated('*', 8));
    tabTo(p, 19);
    printText(p, repeated('*', 6));
    tabTo(p, 38);
    printLine(p, repeated('*', 6));
    // Horse numbers start at 1 and the array at 0, so horse 1 is in slot 0.
    for (int j = 1; j <= horsesPerRace; ++j) showHorseLine(p, j, race.horses[static_cast<std::size_t>(j - 1)]);
    printLine(p, repeated('-', lastColumn));

    // The + 1 counts both edge columns: 80 - 52 + 1 = 29 stars.
    const std::string boxEdge = repeated('*', lastColumn - boxLeft + 1);
    printAt(p, 2, boxLeft, boxEdge);
    for (int row = 3; row <= 12; ++row) {
        printAt(p, row, boxLeft, "*");
        printAt(p, row, lastColumn, "*");
    }
    printAt(p, 13, boxLeft, boxEdge);

    printAt(p, 3, 65, "THIS RACE");
    printAt(p, 4, 65, "^^^^^^^^^");
    printAt(p, 5, 53, distanceText(race.distance));
    // The label takes 19 of the 27 columns, which leaves 8 for the condition before the right
    // edge.
    printAt(p, 6, 53, "TRACK CONDITION =  " + race.trackCondition);
    printAt(p, 8, 53, "HIT ENTER AFTER EACH ENTRY.");
    printAt(p, 9, 53, "CURSOR WILL AUTOMATICALLY");
    printAt(p, 10, 53, "  MOVE TO NEXT POSITION.");
    printAt(p, 11, 53, "HIT ENTER WHEN FINISHED.");
    printAt(p, 12, 53, "NEXT PLAYER WILL COME UP.");
}

// The race number stands only in the bet form's own header.
void showPrintedCardHeader(Game& game) {
    Platform& p = game.platform;
    const Race& race = game.race;
    clearScreen(p);
    printAt(p, 1, 1, repeated('*', lastColumn));
    printAt(p, 2, 1, "                                THIS RACE");
    printAt(p, 3, 1, "                                ^^^^^^^^^");
    printAt(p, 4, 1, "  " + distanceText(race.distance));
    printAt(p, 4, 40, "TRACK CONDITION =  " + race.trackCondition);
    printLine(p);
    printLine(p, "  HIT ENTER AFTER EACH ENTRY. CURSOR WILL AUTOMATICALLY MOVE TO NEXT POSITION.");
    printLine(p, "  HIT ENTER WHEN FINISHED. NEXT PLAYER WILL COME UP.");
    // The sides are drawn after the text because the heading rows begin with blanks from column 1,
    // which would wipe out a star already there.
    for (int row = 2; row <= 7; ++row) {
        printAt(p, row, 1, "*");
        printAt(p, row, lastColumn, "*");
    }
    printAt(p, 8, 1, repeated('*', lastColumn));
}

}  // namespace

// Any mode other than 'v' gets the short box. The race's number, horses, distance and track
// condition must be set before this is called.
void showRaceHeader(Game& game) {
    if (game.cardMode == 'v') {
        showRaceCard(game);
    } else {
        showPrintedCardHeader(game);
    }
}

}  // namespace hoofbeat
