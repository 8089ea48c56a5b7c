#pragma once
#include <array>
#include <string>
#include <string_view>

#include "game/betting/betting.h"
#include "game/card/card.h"
#include "game/champions/champions.h"
#include "game/core/random.h"
#include "game/core/tables.h"
#include "game/graphics/graphics.h"
#include "game/race/race.h"
#include "game/results/results.h"
#include "machine/platform.h"
#include "machine/safe_files.h"

namespace hoofbeat {

inline constexpr int maxRaces = 10;

// Everything that lives for the run: card values, tables, the race being run,
// the players, the record lists and the random generator.
struct Game {
    explicit Game(Platform& p) : platform(p) {}

    Platform& platform;

    // Start-up.
    std::string gameDir;   // empty, or the typed directory and one separator
    std::string filePath;  // gameDir and a file name, rebuilt before each open
    char newChampionFile = 'n';
    WordTables words;
    RatingTable ratingTable{};
    Random random;
    HorseImages images;

    // The card.
    std::array<int, maxRaces + 1> raceBlock{};  // indexed by race 1..10
    int raceCount = 0;
    int playerCount = 0;
    std::array<Player, maxPlayers> players{};
    char cardMode = 'v';
    FileHandle horsesFile;  // open from after the card set-up to the end of the card

    // The race being run.
    Race race;
    std::array<int, 3> finishOrder{};  // horse numbers of the first three
    Course course;
    RacePayoffs payoffs;
    char betRecordWanted = 'n';
    bool betRecordAsked = false;
    float frameDelayFactor = 1.3f;

    // Record lists and the track's books.
    ChampionBook cardBook;
    ChampionBook allTime;

    std::string tune;  // the tune built last
};

// The path of a game file under gameDir; also kept in filePath.
const std::string& gameFilePath(Game& game, std::string_view fileName);

// Game flow.
void runGame(Game& game);
void startUp(Game& game);
void runEndOfCard(Game& game);

// Title and graphics screen.
void showTitle(Game& game);
void enterGraphicsScreen(Game& game);
void leaveGraphicsScreen(Game& game);

// Race card.
int askRaceCount(Game& game);
int askPlayerCount(Game& game);
void askPlayerNames(Game& game);
std::array<HorseEntry, horsesPerRace> makeNewBlock(Game& game);
void chooseRaceBlocks(Game& game);
void openHorsesFile(Game& game);
std::array<HorseEntry, horsesPerRace> readBlock(Game& game, int raceNumber);
void writeNewBlock(Game& game, int raceNumber);
void closeHorsesFile(Game& game);
void chooseCardMode(Game& game);
void showRaceHeader(Game& game);

// Betting.
void enterBets(Game& game);
void askBetRecord(Game& game);  // the printed-record question, asked at the first race only
void printBetRecord(Game& game);

// The race.
void drawRaceConditions(Game& game);
void drawFinishOrder(Game& game);
void openRaceScreen(Game& game);
void runRaceAnimation(Game& game);
void announcePhotoFinish(Game& game);

// Results and accounts.
void resetAccounts(Game& game);
void showRaceResults(Game& game);
void settleRace(Game& game);

// Music.
void buildRandomTune(Game& game, int countA, int countB, int countC);
// Plays the lead-in string, then a new random tune of the given counts.
void playRandomTune(Game& game, std::string_view leadIn, int countA, int countB, int countC);
void playPostTune(Game& game, int tuneNumber);

}  // namespace hoofbeat
