// Journals in the window: a replay at the journal's pace in a scratch folder,
// a resume that replays at full speed and goes on live, and the program's
// one-line reports for journals it cannot use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "game/core/game.h"
#include "headless.h"
#include "host/journal/game_journal.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

using test::fileText;

namespace fs = std::filesystem;
using test::runSim;
using test::ScratchDir;
using test::SimRun;

void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::vector<test::Json> traceOf(const fs::path& file) {
    std::vector<test::Json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        test::Json event;
        EXPECT_TRUE(test::parseJson(line, event)) << line;
        events.push_back(std::move(event));
    }
    return events;
}

// What a player sees at each wait and at the end, and the keys taken.
std::vector<std::string> screensAndKeys(const std::vector<test::Json>& trace) {
    std::vector<std::string> out;
    for (const test::Json& event : trace) {
        const std::string ev = event["ev"].str();
        if (ev == "key") out.push_back("key " + event["key"].str());
        if (ev != "input" && ev != "end") continue;
        for (std::size_t row = 0; row < 25; ++row) out.push_back(event["screen"][row].str());
    }
    return out;
}

// The replay folders under the temporary folder the test gave the game.
std::set<fs::path> replayFolders(const fs::path& temporary) {
    std::set<fs::path> found;
    for (const auto& entry : fs::directory_iterator(temporary))
        if (entry.path().filename().string().rfind("hoofbeat-replay-", 0) == 0) found.insert(entry.path());
    return found;
}

// Runs a game in a process of its own, as the program would; its exit status.
int exitStatusOf(const std::function<void()>& program) {
    const pid_t child = fork();
    if (child == 0) {
        program();
        std::_Exit(90);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder where a card was played and one where a player keeps other files.
struct TwoFolders : ::testing::Test {
    ScratchDir madeHere, playerHere;
    const fs::path& made = madeHere.path;
    const fs::path& player = playerHere.path;
    void SetUp() override {
        madeHere.addProgramFile();
        playerHere.addProgramFile();
        ASSERT_EQ(runSim(made, "nc  1\n1\nann\nv n2\n3\nw\n\n  n ").status, 0);
        put(player / "horses.dat", "the player's horses");
        put(player / "players.dat", "the player's champions");
    }
};

TEST_F(TwoFolders, AReplayPlaysInAScratchFolderAndEndsWhereItsJournalDoes) {
    // The first two answers of a card on the files of the card before.
    const SimRun played = runSim(made, "nc", {"--journal", "j.hbj", "--time", "3000"});
    ASSERT_EQ(played.status, 3);
    // Its scratch folder goes under a temporary folder of the test's own, so
    // other replays on the machine neither count nor disturb.
    ScratchDir temporary;
    const int status = exitStatusOf([&] {
        if (chdir(player.c_str()) != 0) std::exit(6);
        setenv("TMPDIR", temporary.path.c_str(), 1);
        GameJournal journal("hoofbeat", JournalStart::Replay, (made / "j.hbj").string());
        if (journal.prepare()) std::exit(7);
        std::unique_ptr<SdlBackend> window = test::openHeadless(player / "speaker.raw");
        window->endOnEscape();
        Platform platform = makePlatform(journal.machineOver(*window));
        journal.attach(platform);
        std::ofstream trace(player / "trace.jsonl");
        platform.trace = &trace;
        auto game = std::make_unique<Game>(platform);
        test::push(test::textInput("yh"));  // typed during the replay, and left alone
        runGame(*game);
        std::exit(4);
    });
    EXPECT_EQ(status, 3);
    EXPECT_EQ(screensAndKeys(traceOf(player / "trace.jsonl")), screensAndKeys(played.trace));
    EXPECT_EQ(fileText(player / "horses.dat"), "the player's horses");
    EXPECT_EQ(fileText(player / "players.dat"), "the player's champions");
    EXPECT_EQ(replayFolders(temporary.path), std::set<fs::path>{});
}

TEST_F(TwoFolders, EscapeStopsAReplayAtOnceAndOnlyAReplay) {
    ASSERT_EQ(runSim(made, "nc", {"--journal", "j.hbj"}).status, 3);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    for (const bool stopKey : {true, false}) {
        const int status = exitStatusOf([&] {
            const Journal journal = *readJournalFile((made / "j.hbj").string()).journal;
            std::unique_ptr<SdlBackend> window = test::openHeadless(player / "speaker.raw");
            if (stopKey) window->endOnEscape();
            ReplayingBackend replaying(journal, *window, [](const std::string&) { std::exit(8); });
            Platform platform = makePlatform(replaying);
            test::push(escape);
            pauseSeconds(platform, 0.5);  // the machine reads its events meanwhile
            std::exit(4);
        });
        EXPECT_EQ(status, stopKey ? 0 : 4);
    }
}

TEST_F(TwoFolders, AResumedCardReplaysAtFullSpeedThenGoesOnLiveInTheWindow) {
    const std::string keys = "nc  1\n2\nann\nbob\nv n2\n3\nw\n\n4\n5\np\n\n   n ";
    ScratchDir straight;
    fs::copy(made, straight.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const SimRun through = runSim(straight.path, keys, {"--journal", "full.hbj"});
    ASSERT_EQ(through.status, 0);
    // Cut before the last key: the track's books, then the farewell, come live.
    ASSERT_EQ(runSim(made, keys.substr(0, keys.size() - 1), {"--journal", "journal.hbj"}).status, 3);

    const int status = exitStatusOf([&] {
        if (chdir(made.c_str()) != 0) std::exit(6);
        GameJournal journal("hoofbeat", JournalStart::Resume, "");
        if (journal.prepare()) std::exit(7);
        std::unique_ptr<SdlBackend> window = test::openHeadless(made / "speaker.raw");
        Platform platform = makePlatform(journal.machineOver(*window));
        journal.attach(platform);
        std::ofstream trace(made / "trace.jsonl");
        platform.trace = &trace;
        auto game = std::make_unique<Game>(platform);
        test::push(test::textInput(" "));
        runGame(*game);
        journal.complete();
        endProgram(platform, 0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(screensAndKeys(traceOf(made / "trace.jsonl")), screensAndKeys(through.trace));
    EXPECT_EQ(fileText(made / "horses.dat"), fileText(straight.path / "horses.dat"));
    EXPECT_EQ(fileText(made / "players.dat"), fileText(straight.path / "players.dat"));
    // The journal goes on: the same keys on the same screens, the last one live.
    const JournalReading resumed = readJournalFile((made / "journal.hbj").string());
    const JournalReading expected = readJournalFile((straight.path / "full.hbj").string());
    ASSERT_TRUE(resumed.journal && expected.journal);
    EXPECT_TRUE(resumed.journal->complete);
    ASSERT_EQ(resumed.journal->keys.size(), expected.journal->keys.size());
    for (std::size_t i = 0; i < expected.journal->keys.size(); ++i) {
        EXPECT_EQ(resumed.journal->keys[i].key, expected.journal->keys[i].key) << i;
        EXPECT_EQ(resumed.journal->keys[i].screen, expected.journal->keys[i].screen) << i;
    }
}

TEST_F(TwoFolders, TheProgramSaysInOneLineWhyAJournalCannotBeResumedOrReplayed) {
    // The program keeps its files beside it, so a copy of it stands in the player's folder.
    fs::copy_file(HOOFBEAT_GAME, player / "hoofbeat", fs::copy_options::overwrite_existing);
    put(player / "journal.hbj", "HOOFBEAT JOURNAL 4\n");
    put(player / "random.hbj", "\x13\x07 not a journal");
    const struct {
        std::string options, report;
        int status = 1;
        int lines = 1;
    } cases[] = {
        {"--resume",
         "hoofbeat: cannot resume journal.hbj: it is a journal of another version (4); this game reads "
         "versions 1 to 3"},
        {"--resume random.hbj",
         "hoofbeat: cannot resume " + (player / "random.hbj").string() + ": it is not a HOOFBEAT journal"},
        {"--replay no-such.hbj",
         "hoofbeat: cannot replay " + (player / "no-such.hbj").string() + ": No such file or directory"},
        {"--replay", "hoofbeat: missing value for --replay", 2, 2},
    };
    for (const auto& c : cases) {
        const std::string command = "cd '" + player.string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy ./hoofbeat " +
                                    c.options + " 2> errors.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.options;
        std::string errors = fileText(player / "errors.txt");
        EXPECT_EQ(errors.substr(0, errors.find('\n')), c.report);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), c.lines) << errors;
        EXPECT_EQ(fileText(player / "horses.dat"), "the player's horses");
        EXPECT_EQ(fileText(player / "players.dat"), "the player's champions");
        EXPECT_EQ(fileText(player / "journal.hbj"), "HOOFBEAT JOURNAL 4\n");
    }
}

// Where no dialog can ask (SDL's dummy video), a new game over an unfinished
// one does not start unless HOOFBEAT_START answers beforehand; either way
// the unfinished journal stays as it is until a new game's first key.
TEST_F(TwoFolders, AnUnfinishedGameIsNeverPutAsideWithoutAnAnswer) {
    fs::copy_file(HOOFBEAT_GAME, player / "hoofbeat", fs::copy_options::overwrite_existing);
    ASSERT_EQ(runSim(player, "nc", {"--journal", "journal.hbj"}).status, 3);
    const std::string unfinished = fileText(player / "journal.hbj");
    const struct {
        std::string answer;
        int status;  // the game waits at a question where no key comes, and is stopped there
        std::string report;
        bool resumed = false;  // the journal rewritten whole by the resumed game
    } cases[] = {
        {"", 1,
         "hoofbeat: the last game did not end and no dialog can ask what to do with it: HOOFBEAT_START=resume takes "
         "it up again from journal.hbj; HOOFBEAT_START=new starts a new game"},
        {"HOOFBEAT_START=new", 128 + SIGKILL, ""},
        {"HOOFBEAT_START=resume", 128 + SIGKILL, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto inode = [&] {
            struct stat status {};
            stat((player / "journal.hbj").c_str(), &status);
            return status.st_ino;
        };
        const ino_t before = inode();
        const std::string command = "cd '" + player.string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "
                                    "SDL_AUDIODRIVER=dummy " +
                                    c.answer + " timeout -s KILL 3 ./hoofbeat 2> errors.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string errors = fileText(player / "errors.txt");
        if (c.report.empty()) {
            EXPECT_EQ(errors.find("hoofbeat"), std::string::npos) << errors;  // the answer was given: nothing to say
        } else {
            EXPECT_EQ(errors, c.report + "\n");
        }
        // A resumed game's journal is rewritten whole with the very same lines.
        EXPECT_EQ(fileText(player / "journal.hbj"), unfinished);
        EXPECT_EQ(inode() != before, c.resumed);
        EXPECT_FALSE(fs::exists(player / "journal.hbj.1"));
    }

    // A kept journal is the one the answer takes up, and the message names it.
    fs::rename(player / "journal.hbj", player / "journal.hbj.1");
    const std::string command = "cd '" + player.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                                "timeout -s KILL 3 ./hoofbeat 2> errors.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(fileText(player / "errors.txt"),
              "hoofbeat: the last game did not end and no dialog can ask what to do with it: HOOFBEAT_START=resume "
              "takes it up again from journal.hbj.1; HOOFBEAT_START=new starts a new game\n");
    EXPECT_EQ(fileText(player / "journal.hbj.1"), unfinished);
    EXPECT_FALSE(fs::exists(player / "journal.hbj"));
}

}  // namespace
}  // namespace hoofbeat
