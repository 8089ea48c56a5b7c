/*
 * Runs the game from start-up to farewell, with one Game object carrying what each step leaves for
 * the next. Start-up finds and checks the game folder before it plays or asks anything else, so
 * that a card does not begin if its files could not be kept. The horses file is opened before the
 * first race and closed after the last; each race reads its block at the start and writes a new
 * one at the end. The champion file is updated once, when all races are over.
 */
#include <algorithm>
#include <filesystem>

#include "game/core/game.h"
#include "game/ui/screen.h"
#include "machine/program_file.h"
#include "machine/safe_files.h"
#include "machine/utf8_paths.h"

namespace hoofbeat {

namespace {

// The game finds its directory by its own program file; until the file opens
// the player is asked where the game lives.
void locateGameFiles(Game& game) {
    Platform& p = game.platform;
    for (;;) {
        // Opening the program file is the test itself. The first try uses the empty gameDir set by
        // startUp, which means the current directory; there is no limit on tries.
        if (openRegularFile(gameFilePath(game, programFileName), false).file.isOpen()) return;
        printAt(p, 3, 8, "           UNABLE TO LOCATE GAME !");
        printAt(p, 4, 8, "          ENTER PATH TO GAME FILES.");
        printAt(p, 6, 8, "example  ---     c:\\games");
        // From column 8 to the right edge there are textColumns - 7 columns, for example 73 of 80.
        clearRowPart(p, 8, 8, textColumns - 7);  // the answer typed before
        locate(p, 8, 8);
        // The separator is added here because gameFilePath simply joins gameDir and the file name.
        game.gameDir = lineEntry(p, "PATH TO FILES -----  ") + pathSeparator;
    }
}

// Before anything is played: a card whose results could not be kept at its
// end is never begun. The folder must take new data files, and the data
// files, where they exist, must be files the game can open as it will and a
// champion file it may replace.
void checkGameFolder(Game& game) {
    Platform& p = game.platform;
    // The champion file takes 40 * 13 = 520 bytes; the larger of the two file sizes is used.
    const std::size_t room = std::max(championRecordSize * championFileRecords, horseRecordSize * horsesFileRecords);
    const std::string failure = checkFolderWritable(game.gameDir, room);
    if (!failure.empty()) {
        // With an error code current_path does not throw, so a failed lookup cannot hide the
        // message being built here.
        std::error_code ignored;
        const std::string folder =
            game.gameDir.empty() ? utf8Name(std::filesystem::current_path(ignored)) : game.gameDir;
        failProgram(p, folder, "cannot make new files in the game folder: " + failure);
    }
    removeLeftoverTempFiles(game.gameDir);
    for (std::string_view name : {horsesFileName, championFileName}) {
        const std::string notAFile = notRegularReason(gameFilePath(game, name));
        if (!notAFile.empty()) failProgram(p, game.filePath, notAFile);
    }
    // The horses file is read and written in place; the champion file is read, then replaced.
    const OpenedFile horses = openRegularFile(gameFilePath(game, horsesFileName), true);
    // A missing file is accepted; one that exists but cannot be opened stops the game.
    if (!horses.file.isOpen() && !horses.missing) failProgram(p, game.filePath, "cannot open: " + horses.reason);
    const OpenedFile champions = openRegularFile(gameFilePath(game, championFileName), false);
    if (!champions.file.isOpen() && !champions.missing)
        failProgram(p, game.filePath, "cannot open for reading: " + champions.reason);
    // filePath still holds the champion file's path from the last gameFilePath call. Another such
    // call in between would make this check the wrong file.
    const std::string kept = notReplaceableReason(game.filePath);
    if (!kept.empty()) failProgram(p, game.filePath, kept);
}

void printTitleBox(Platform& p) {
    const std::string border = "    " + repeated('*', 67);
    // One star, 65 blanks and one star match the border's 67 stars.
    const std::string side = "    *" + repeated(' ', 65) + "*";
    clearScreen(p);
    printLine(p, border);
    printLine(p, "    ");
    for (int i = 0; i < 3; ++i) printLine(p, side);
    printLine(p, border);
}

void askStartUpQuestions(Game& game) {
    Platform& p = game.platform;
    printAtContinued(p, 16, 1, "      DO YOU WANT TO CREATE A NEW CHAMPION DATA FILE ?  (y/n)");
    game.newChampionFile = askKey(p, "yn");

    clearRowPart(p, 16, 1, 75);
    locate(p, 16, 1);
    printLine(p, "        WHICH TYPE OF GRAPHICS DISPLAY DO YOU HAVE ?   (c or h)");
    printLine(p);
    printLine(p, "              (c) = cga, ega, zenith or all-purpose ");
    printLine(p);
    printText(p, "              (h) = hercules or hercules clone");
    setDisplayType(p, askKey(p, "ch"));
}

void showWelcome(Platform& p) {
    // Row 20 holds the last line of the graphics question, so this clears the whole question from
    // the bottom up.
    for (int row = 20; row >= 12; --row) clearRowPart(p, row, 1, 75);
    printAt(p, 12, 1, "                E N J O Y    T H E    G A M E   ! ");
    printLine(p);
    pauseSeconds(p, 2);
    printAt(p, 17, 1, "                HIT ANY KEY TO CONTINUE !");
    waitForKey(p);

    clearRowPart(p, 17, 1, 78);
    locate(p, 17, 1);
    printLine(p, "    The MUSIC YOU HEARD at the start of this program was randomly CREATED");
    printLine(p, "    BY YOUR COMPUTER, and will be DIFFERENT EACH TIME you load up the game.");
    pauseSeconds(p, 3);
    printAt(p, 22, 1, "                HIT ANY KEY TO CONTINUE !");
    waitForKey(p);

    clearRowPart(p, 22, 1, 78);
    locate(p, 22, 1);
    printLine(p, "    YOU WILL ALSO HEAR LITTLE SAMPLES OF THIS MUSIC SCATTERED THROUGHOUT");
    printLine(p, "                          THE GAME. ");
    pauseSeconds(p, 3);
}

void runRace(Game& game, int raceNumber) {
    Platform& p = game.platform;
    game.race.number = raceNumber;
    game.race.horses = readBlock(game, raceNumber);
    drawRaceConditions(game);
    // The header reads the race's number, horses and conditions, so it comes after they are set.
    showRaceHeader(game);
    drawFinishOrder(game);
    waitForMusic(p, 0);
    enterBets(game);
    if (game.betRecordWanted == 'y') printBetRecord(game);
    openRaceScreen(game);
    runRaceAnimation(game);
    announcePhotoFinish(game);
    showRaceResults(game);
    settleRace(game);
    clearScreen(p);
    playRandomTune(game, "mb t180 l8 ", 35, 15, 8);
    // Left to the end, so the race's old block is not replaced until its results are settled.
    writeNewBlock(game, raceNumber);
}

}  // namespace

// The returned reference is to game.filePath itself, so the next call changes what an earlier
// caller sees. Copy the result to keep it, as updateChampionFile does.
const std::string& gameFilePath(Game& game, std::string_view fileName) {
    game.filePath = game.gameDir + std::string(fileName);
    return game.filePath;
}

void startUp(Game& game) {
    Platform& p = game.platform;
    clearScreen(p);
    game.gameDir.clear();
    locateGameFiles(game);
    checkGameFolder(game);
    loadConditionAndTuneWords(game.words);
    // The seed must be in place before anything random is drawn, and the opening tune is the first
    // such thing.
    game.random = seedRandom(timeOfDay(p));
    buildRandomTune(game, 70, 30, 12);
    printTitleBox(p);
    playMusic(p, "mb t180 l8");
    playMusic(p, game.tune);
    fillRatingTable(game.ratingTable);
    loadNameWords(game.words);
    waitForMusic(p, 0);
    askStartUpQuestions(game);
    showWelcome(p);
    playMusic(p, "mb t160 o3l4cl8el4gl8el2g p4p8l4o4c");
    showTitle(game);
}

void runEndOfCard(Game& game) {
    Platform& p = game.platform;
    closeHorsesFile(game);
    showRacesOver(game);
    offerCardResults(game);
    const char viewChampions = askViewChampions(game);
    // Runs whatever the answer was, so the card's records are saved even when nobody looks at
    // them. It must come before the winner's circle, which would otherwise lack this card's
    // entries in its all-time lists.
    updateChampionFile(game);
    clearScreen(p);
    if (viewChampions == 'y') {
        showWinnersCircle(game);
        clearScreen(p);
    }
    showTrackBooks(game);
    sayFarewell(game);
}

void runGame(Game& game) {
    Platform& p = game.platform;
    startUp(game);

    game.raceCount = askRaceCount(game);
    game.playerCount = askPlayerCount(game);
    askPlayerNames(game);
    playRandomTune(game, "mb t180 l8", 15, 5, 7);
    openHorsesFile(game);
    // raceCount has to be known by now, because the prompt names it.
    chooseCardMode(game);

    clearScreen(p);
    printAt(p, 9, 10, "     HIT ANY KEY TO BEGIN ENTERING BETS !");
    printAt(p, 10, 10, "     **********************************");
    waitForKey(p);

    // Reset once for the card and not for each race, since updateChampionFile later adds up every
    // player's totals over the whole card.
    resetAccounts(game);
    for (int raceNumber = 1; raceNumber <= game.raceCount; ++raceNumber) runRace(game, raceNumber);

    runEndOfCard(game);
    clearScreen(p);
}

}  // namespace hoofbeat
