// Whole cards journalled by hoofbeat-sim, cut short or killed, and resumed:
// each must end exactly as the card played straight through, trace, data
// files and journal byte for byte. Damaged journals never crash the program
// or change the player's files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "host/journal/journal.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Three races for two players, a printed record of bets, the champions viewed.
const std::string cardStart = "nc  3\n2\nann\nbob\nv y";
const std::string raceKeys = "2\n3\nw\n\n4\n5\np\n\n    ";  // two bets, printer ready, begin race, two earnings
const std::string cardKeys = cardStart + raceKeys + raceKeys + raceKeys + "y  ";
// Just after the key that begins race 2.
const std::size_t duringRaceTwo = cardStart.size() + raceKeys.size() + raceKeys.find("    ") + 2;
const std::size_t midName = cardStart.find("ann") + 2;

// A folder holding the program file and the data files of a card played before.
struct PlayersFolder {
    ScratchDir dir;
    PlayersFolder() {
        dir.addProgramFile();
        EXPECT_EQ(runSim(dir.path, cardKeys, {"--time", "1000"}).status, 0);
        fs::remove(dir.path / "trace.jsonl");
    }
    const fs::path& path() const { return dir.path; }
    DataFiles files() const { return {fileText(path() / "horses.dat"), fileText(path() / "players.dat")}; }
    void copyTo(const fs::path& to) const {
        fs::copy(path(), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

// What a run left: its trace, data files and journal, as bytes.
struct Outcome {
    std::string trace, horses, players, journal;
    explicit Outcome(const fs::path& dir)
        : trace(fileText(dir / "trace.jsonl")),
          horses(fileText(dir / "horses.dat")),
          players(fileText(dir / "players.dat")),
          journal(fileText(dir / "resumed.hbj")) {}
};

const std::vector<std::string> cardOptions = {"--time", "45000.25", "--date", "03-04-2026"};

std::vector<std::string> withOptions(std::vector<std::string> options, const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

struct ResumedCards : ::testing::Test {
    PlayersFolder start;
    ScratchDir straight;
    void SetUp() override {
        start.copyTo(straight.path);
        SimRun run = runSim(straight.path, cardKeys, withOptions(cardOptions, {"--journal", "resumed.hbj"}));
        ASSERT_EQ(run.status, 0) << run.errors;
    }
    // The card played through in one go.
    Outcome played() const { return Outcome(straight.path); }
};

TEST_F(ResumedCards, ACardCutAtAnyKeyAndResumedEndsExactlyAsPlayedThrough) {
    std::vector<std::size_t> cuts = {0, 1, 2, midName, duringRaceTwo, cardKeys.size() - 1};
    for (std::size_t cut = 5; cut < cardKeys.size(); cut += 4) cuts.push_back(cut);
    const Outcome expected = played();
    for (std::size_t cut : cuts) {
        SCOPED_TRACE("cut after key " + std::to_string(cut));
        ScratchDir dir;
        start.copyTo(dir.path);
        SimRun first = runSim(dir.path, cardKeys.substr(0, cut), withOptions(cardOptions, {"--journal", "cut.hbj"}));
        ASSERT_EQ(first.status, 3) << first.errors;
        SimRun resumed = runSim(dir.path, cardKeys.substr(cut), {"--resume", "cut.hbj", "--journal", "resumed.hbj"});
        ASSERT_EQ(resumed.status, 0) << resumed.errors;
        EXPECT_EQ(resumed.errors, "");
        const Outcome outcome(dir.path);
        EXPECT_EQ(outcome.trace, expected.trace);
        EXPECT_EQ(outcome.horses, expected.horses);
        EXPECT_EQ(outcome.players, expected.players);
        EXPECT_EQ(outcome.journal, expected.journal);
    }
}

// Ten races for four players, five bets each: long enough a run that most
// kills fall while the game plays.
std::string longCardKeys() {
    std::string keys = "nc  10\n4\nann\nbob\ncy\ndot\nv n";
    for (int race = 1; race <= 10; ++race) {
        for (int player = 1; player <= 4; ++player) {
            for (int bet = 1; bet <= 5; ++bet) {
                keys += std::to_string(2 * bet) + "\n" + std::to_string(1 + (race + player + bet) % 8) + "\n" +
                        "wps"[(race + bet) % 3] + "\n";
            }
            keys += "\n";
        }
        keys += "     ";  // begin the race, then each player's earnings
    }
    return keys + "n ";
}

// Starts a journalled run of the long card in dir; its process.
pid_t startLongCard(const fs::path& dir) {
    put(dir / "card.keys", longCardKeys());
    std::vector<std::string> args = {HOOFBEAT_SIM,  "--keys",    "card.keys", "--trace",
                                     "trace.jsonl", "--journal", "killed.hbj"};
    args.insert(args.end(), cardOptions.begin(), cardOptions.end());
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(99);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(98);
    }
    return child;
}

TEST_F(ResumedCards, ACardKilledAtRandomMomentsIsResumedFromWhatTheJournalHolds) {
    const std::string keys = longCardKeys();
    // The card played through, and how long a whole run takes here, so that
    // the kills fall all over it.
    ScratchDir through;
    start.copyTo(through.path);
    const auto began = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(startLongCard(through.path), &status, 0);
    const auto runTime = std::chrono::steady_clock::now() - began;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string expectedJournal = fileText(through.path / "killed.hbj");
    fs::rename(through.path / "killed.hbj", through.path / "resumed.hbj");
    const Outcome expected(through.path);

    std::mt19937 dice(14);
    int resumedRuns = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        ScratchDir dir;
        start.copyTo(dir.path);
        const pid_t child = startLongCard(dir.path);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(runTime * (dice() % 1000) / 1000);
        ::kill(child, SIGKILL);
        waitpid(child, &status, 0);

        const JournalReading left = readJournalFile((dir.path / "killed.hbj").string());
        if (left.journal && left.journal->complete) continue;  // it had ended by itself
        SimRun resumed;
        if (left.journal && left.journal->timeOfDay) {
            ++resumedRuns;
            resumed = runSim(dir.path, keys.substr(left.journal->keys.size()),
                             {"--resume", "killed.hbj", "--journal", "resumed.hbj"});
        } else {  // killed before the game read its clock: nothing of the card is lost
            resumed = runSim(dir.path, keys, withOptions(cardOptions, {"--journal", "resumed.hbj"}));
        }
        ASSERT_EQ(resumed.status, 0) << resumed.errors;
        const Outcome outcome(dir.path);
        EXPECT_EQ(outcome.trace, expected.trace);
        EXPECT_EQ(outcome.horses, expected.horses);
        EXPECT_EQ(outcome.players, expected.players);
        EXPECT_EQ(outcome.journal, expectedJournal);
    }
    EXPECT_GT(resumedRuns, 0);
    std::cout << resumedRuns << " of 16 kills left a journal to resume\n";
}

TEST_F(ResumedCards, AJournalWithACutLastLineResumesFromTheKeyBeforeItAndSaysSo) {
    ScratchDir dir;
    start.copyTo(dir.path);
    ASSERT_EQ(
        runSim(dir.path, cardKeys.substr(0, duringRaceTwo), withOptions(cardOptions, {"--journal", "cut.hbj"})).status,
        3);
    std::string journal = fileText(dir.path / "cut.hbj");
    journal.resize(journal.size() - 5);  // a power cut in the middle of the last key's line
    put(dir.path / "cut.hbj", journal);
    SimRun resumed =
        runSim(dir.path, cardKeys.substr(duringRaceTwo - 1), {"--resume", "cut.hbj", "--journal", "resumed.hbj"});
    ASSERT_EQ(resumed.status, 0) << resumed.errors;
    EXPECT_EQ(resumed.errors, "hoofbeat-sim: cut.hbj: its last line was cut short and is left out\n");
    const Outcome outcome(dir.path), expected = played();
    EXPECT_EQ(outcome.trace, expected.trace);
    EXPECT_EQ(outcome.players, expected.players);
}

TEST_F(ResumedCards, ThePrinterFailsInTheReplayWhereItFailedInTheJournal) {
    // Operations 13 and 26 are the form feeds of the records of races 1 and 2,
    // which the game lets pass.
    ScratchDir through, dir;
    start.copyTo(through.path);
    start.copyTo(dir.path);
    const std::vector<std::string> failing = withOptions(cardOptions, {"--printer-fail", "13,26"});
    ASSERT_EQ(runSim(through.path, cardKeys, failing).status, 0);
    ASSERT_EQ(
        runSim(dir.path, cardKeys.substr(0, duringRaceTwo), withOptions(failing, {"--journal", "cut.hbj"})).status, 3);
    SimRun resumed = runSim(dir.path, cardKeys.substr(duringRaceTwo), {"--resume", "cut.hbj"});
    ASSERT_EQ(resumed.status, 0) << resumed.errors;
    const std::string expected = fileText(through.path / "trace.jsonl");
    EXPECT_NE(expected.find("\"ev\":\"printer_fail\",\"op\":26"), std::string::npos);
    EXPECT_EQ(fileText(dir.path / "trace.jsonl"), expected);
}

TEST_F(ResumedCards, AJournalThatCannotBeResumedSaysWhyInOneLineAndLeavesTheFilesAlone) {
    ScratchDir other;
    other.addProgramFile();  // a first card: no data files at its start
    ASSERT_EQ(
        runSim(other.path, cardKeys.substr(0, duringRaceTwo), withOptions(cardOptions, {"--journal", "a.hbj"})).status,
        3);
    const std::string fresh = fileText(other.path / "a.hbj");
    const std::string complete = fileText(straight.path / "resumed.hbj");
    ScratchDir onFiles;
    start.copyTo(onFiles.path);
    ASSERT_EQ(runSim(onFiles.path, cardKeys.substr(0, duringRaceTwo), withOptions(cardOptions, {"--journal", "b.hbj"}))
                  .status,
              3);
    // The keys of a first card on the start files of the card played before:
    // the game has made files of its own by the time the keys stop fitting,
    // and the player's ones are put back. Those of a card with no files at
    // its start never begin: the folder's files are none its game made.
    const std::string header = journalHeader(start.files(), "03-04-2026");
    const std::string noFiles = journalHeader({}, "03-04-2026");
    const std::string refitted = header + fresh.substr(noFiles.size());
    const std::string unfitted = noFiles + fileText(onFiles.path / "b.hbj").substr(header.size());
    const struct {
        std::string journal;
        std::string report;
    } cases[] = {
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "cannot resume j.hbj: it is not a HOOFBEAT journal"},
        {"HOOFBEAT JOURNAL 7\n" + fresh.substr(19),
         "cannot resume j.hbj: it is a journal of another version (7); this game reads versions 1 to 3"},
        {fresh.substr(0, 40), "cannot resume j.hbj: it ends before its start is complete"},
        {complete, "cannot resume j.hbj: its game has ended"},
        {refitted, "j.hbj: key "},
        {unfitted,
         "cannot resume j.hbj: horses.dat has changed since that game stopped; resuming it would undo the "
         "later game's results"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        ScratchDir dir;
        start.copyTo(dir.path);
        put(dir.path / "j.hbj", c.journal);
        SimRun run = runSim(dir.path, "", {"--resume", "j.hbj"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors.rfind("hoofbeat-sim: " + c.report, 0), 0u) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_EQ(fileText(dir.path / "horses.dat"), *start.files().horses);
        EXPECT_EQ(fileText(dir.path / "players.dat"), *start.files().players);
    }
    SimRun missing = runSim(straight.path, "", {"--resume", "no-such.hbj"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(runSim(straight.path, "", {"--resume", "resumed.hbj", "--time", "5"}).status, 2);
}

}  // namespace
}  // namespace hoofbeat::test
