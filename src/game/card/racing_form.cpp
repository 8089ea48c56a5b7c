// The racing form: view the card race by race, or print it whole, as many
// copies as wanted.
#include "game/core/game.h"
#include "game/ui/numbers.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

// Keys other than p and v beep and move the cursor down a line.
char askCardMode(Platform& p) {
    for (;;) {
        beginInput(p, InputKind::Key);
        const unsigned char key = takeKey(p);
        if (key == 'p' || key == 'v') return static_cast<char>(key);
        bell(p);
        lineEnd(p);
    }
}

void showPrintPrompt(Platform& p) {
    clearScreen(p);
    printAt(p, 3, 1, "              PRINTOUT OF ENTIRE RACE CARD");
    printLine(p, "              ++++++++++++++++++++++++++++");
    printLine(p);
    printLine(p);
    printLine(p, "      once printer is ready hit any key to begin printing");
    waitForKey(p);
}

// One copy of the card and its form feed; false when a line failed. A
// failed form feed is let pass: the copy is on paper.
bool printCopy(Game& game) {
    Platform& p = game.platform;
    clearScreen(p);
    printAt(p, 5, 20, "PRINTING !");
    printAt(p, 6, 20, "********");
    beginPrintout(p, "racing form");
    const bool printed = printWholeCard(game);
    if (printed) printerFormFeed(p);
    endPrintout(p);
    return printed;
}

char askAnotherCopy(Platform& p) {
    clearScreen(p);
    locate(p, 5, 1);
    pauseSeconds(p, 3);
    printLine(p, "     DO YOU WANT ANOTHER COPY OF THE RACING FORM ?    (y/n)");
    return askKey(p, "yn");
}

}  // namespace

void chooseCardMode(Game& game) {
    Platform& p = game.platform;
    clearScreen(p);
    printAt(p, 3, 1, "            HORSES' NAMES AND BETTING ODDS");
    printLine(p, "            ******************************");
    waitForMusic(p, 5);
    const std::string races = numericForm(static_cast<float>(game.raceCount));
    printAt(p, 7, 1, "   PRESS  (p)  to (p)rint out listing of  all " + races + " races");
    printLine(p);
    printLine(p);
    printLine(p, "   PRESS  (v)  to (v)iew listing one race at a time on the screen ");
    game.cardMode = askCardMode(p);
    printAt(p, 13, 1, "              MAY THE BETS BE WITH YOU  ! ");
    printLine(p, "              ========================");
    pauseSeconds(p, 2);
    if (game.cardMode == 'v') return;

    // A failure in the first copy, before its form feed, is not trapped;
    // from then on a failed copy just leads to the question again.
    bool firstCopy = true;
    do {
        showPrintPrompt(p);
        if (!printCopy(game) && firstCopy) failProgram(p, "printer", "cannot print the racing form");
        firstCopy = false;
    } while (askAnotherCopy(p) == 'y');
    playRandomTune(game, "mb t180 l8 ", 35, 15, 8);
    waitForMusic(p, 5);
}

}  // namespace hoofbeat
