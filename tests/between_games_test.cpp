// Games after one another, or at once, in one folder: one game at a time
// plays there, a resume never undoes a later card, and a card whose results
// could not be kept is never begun.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/files/folder_lock.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t otherUser = 65534;  // nobody
// The keys of one whole card of two races. The tests cut it at chosen places, so a change to the
// keys shifts where the shortened games stop.
const std::string card = "nc  2\n1\nann\nv n2\n1\nw\n\n  2\n3\nw\n\n  y  ";
// Finds the second race's bet, as the earlier "2\n" are followed by a 1. Cutting at afterRaceOne +
// 3 stops just before the Enter after the 3, and the rest of the string, passed to a resume,
// completes the same card.
const std::size_t afterRaceOne = card.find("2\n3");

bool isRoot() { return geteuid() == 0; }

// A command prefix for runSim. Changing the user alone would not be enough: the superuser's group
// and supplementary groups could still grant access to the files under test.
std::string runAsOtherUser() {
    return "setpriv --reuid=" + std::to_string(otherUser) + " --regid=" + std::to_string(otherUser) + " --clear-groups";
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Every file of a folder, name and bytes, but the runner's own.
std::vector<std::pair<std::string, std::string>> folderContents(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> contents;
    for (const std::string& name : filesIn(dir)) {
        // A refused run still writes these three, so counting them would make an untouched folder
        // look changed. A journal does count, which catches a run that empties it before being
        // refused.
        if (name != "trace.jsonl" && name != "errors.txt" && name != "keys.txt")
            contents.emplace_back(name, fileText(dir / name));
    }
    return contents;
}

// A game folder with the files of a card played before, and a journal of an
// unfinished card.
struct PlayedFolder {
    ScratchDir dir;
    PlayedFolder() {
        dir.addProgramFile();
        // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be used in
        // a constructor.
        EXPECT_EQ(runSim(dir.path, card, {"--time", "100"}).status, 0);
        // The keys end in the middle of the second race, so the run stops with status 3 and leaves
        // journal.hbj ready to be resumed. The first run, with its full set of keys, ended with 0.
        EXPECT_EQ(
            runSim(dir.path, card.substr(0, afterRaceOne + 3), {"--time", "200", "--journal", "journal.hbj"}).status,
            3);
    }
};

// Holds the lock of a folder from another process, as a game playing there does.
struct OtherGame {
    pid_t pid = -1;
    // Returns only once the child holds the lock: the child writes one byte after taking it, and
    // the parent waits in read for that byte. Without this a test could start its own run before
    // the folder was taken.
    explicit OtherGame(const fs::path& dir) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        pid = fork();
        if (pid == 0) {
            FolderLock lock;
            // take() is given no path, so the child first moves into the folder. The child leaves
            // with _exit so that it does not run the exit handlers and test code copied from the
            // parent.
            if (chdir(dir.c_str()) != 0 || lock.take()) _exit(9);
            [[maybe_unused]] const auto said = write(ready[1], "l", 1);
            // The lock object lives in this block, so the child sleeps here to keep it until a
            // signal ends the process.
            pause();
            _exit(0);
        }
        char got = 0;
        EXPECT_EQ(read(ready[0], &got, 1), 1);
        close(ready[0]);
        close(ready[1]);
    }
    // Killed, as a game may be: the system lets go of its lock.
    void kill() {
        ::kill(pid, SIGKILL);
        // SIGKILL takes effect at some later moment. Waiting for the child makes sure that it is
        // gone, and its lock with it, before the next run tries the folder.
        waitpid(pid, nullptr, 0);
        // Marks the child as dealt with, so the destructor does not signal a process number the
        // system may have given to another process.
        pid = -1;
    }
    ~OtherGame() {
        if (pid > 0) kill();
    }
};

TEST(BetweenGames, WhileAGamePlaysInAFolderAnotherEndsAtOnceAndChangesNothing) {
    PlayedFolder folder;
    const fs::path& dir = folder.dir.path;
    const auto before = folderContents(dir);
    OtherGame other(dir);
    // A plain start, a start that would write over the journal, and a resume that reads and
    // continues it. All three must end with the same message and leave every byte as it was.
    const std::vector<std::string> runs[] = {
        {"--time", "300"},
        {"--time", "300", "--journal", "journal.hbj"},
        {"--resume", "journal.hbj", "--journal", "journal.hbj"},
    };
    for (const auto& options : runs) {
        const SimRun run = runSim(dir, card, options);
        EXPECT_EQ(run.status, 1) << options[0];
        // The message names the folder with symbolic links resolved, so the scratch path needs the
        // same treatment before the comparison.
        EXPECT_EQ(run.errors, "hoofbeat-sim: " + fs::canonical(dir).string() +
                                  ": another game is playing in this folder; one game at a time can play there\n");
        EXPECT_EQ(folderContents(dir), before) << options[0];
    }
    other.kill();
    // The remaining keys finish the card. This shows both that the killed game left no lock behind
    // and that the refused runs did not harm the journal.
    EXPECT_EQ(runSim(dir, card.substr(afterRaceOne + 3), {"--resume", "journal.hbj"}).status, 0);
}

// A journal that stopped mid-card (the disk was full) while its game went
// on and wrote the horses file: the resume says so, names the key, and
// blames no later game; nothing is changed.
TEST(BetweenGames, AResumeOfAJournalThatStoppedMidCardSaysWhereAndWhy) {
    PlayedFolder folder;
    const fs::path& dir = folder.dir.path;
    std::string journal = fileText(dir / "journal.hbj");
    // The journal as it stood before the race's results were written.
    journal.erase(journal.rfind("written horses.dat"));
    std::size_t keyLines = 0;
    for (std::size_t at = journal.find("\nkey "); at != std::string::npos; at = journal.find("\nkey ", at + 1))
        ++keyLines;
    const std::string going = "stop -" + std::string(34, ' ');
    const std::string stopped = "stop " + std::to_string(keyLines) + " full";
    journal.replace(journal.find(going), going.size(), stopped + std::string(going.size() - stopped.size(), ' '));
    std::ofstream(dir / "journal.hbj", std::ios::binary) << journal;
    const auto before = folderContents(dir);
    const SimRun run = runSim(dir, card.substr(afterRaceOne + 3), {"--resume", "journal.hbj"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "hoofbeat-sim: cannot resume journal.hbj: its journal stopped at key " +
                              std::to_string(keyLines) +
                              " because the disk was full, and the game went on without it; horses.dat holds what "
                              "it did after, which resuming would undo\n");
    EXPECT_EQ(folderContents(dir), before);
}

TEST(BetweenGames, AResumeThatWouldUndoALaterCardIsRefusedAndChangesNothing) {
    const std::string refusal =
        "hoofbeat-sim: cannot resume journal.hbj.1: horses.dat has changed since that game stopped; resuming it "
        "would undo the later game's results\n";
    // What counts is whether the later card got as far as changing horses.dat, not whether it was
    // finished. Four keys end the last one before that, so its resume is allowed.
    const struct {
        const char* what;
        std::string laterKeys;  // the later card's, in the same folder
        int laterStatus;
        std::string report;  // empty: the resume plays on
    } cases[] = {
        {"a later card played through", card, 0, refusal},
        {"a later card stopped after its first race", card.substr(0, afterRaceOne + 1), 3, refusal},
        {"a later card stopped before its horses were written", card.substr(0, 4), 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayedFolder folder;
        const fs::path& dir = folder.dir.path;
        // Moves the old journal aside, because the later card writes a new one under the same
        // name.
        fs::rename(dir / "journal.hbj", dir / "journal.hbj.1");
        ASSERT_EQ(runSim(dir, c.laterKeys, {"--time", "300", "--journal", "journal.hbj"}).status, c.laterStatus);
        const auto before = folderContents(dir);
        const SimRun run = runSim(dir, card.substr(afterRaceOne + 3), {"--resume", "journal.hbj.1"});
        if (c.report.empty()) {
            EXPECT_EQ(run.status, 0) << run.errors;
            // A resume that is allowed plays to its end and may write its results, so the folder
            // is not compared in this case.
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, c.report);
        EXPECT_EQ(folderContents(dir), before);
    }
}

TEST(BetweenGames, DataFilesTheCardCouldNotKeepEndTheRunBeforeTheOpeningTune) {
    struct Case {
        const char* file;
        std::function<void(const fs::path& dir)> make;
        std::string report;
        bool asOtherUser = false;
    };
    const auto setMode = [](const char* name, fs::perms mode) {
        return [=](const fs::path& dir) { fs::permissions(dir / name, mode); };
    };
    std::vector<Case> cases = {
        {"players.dat", setMode("players.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read),
         "is read-only, so the game leaves it as it is"},
    };
    // Permissions do not stop the superuser: those runs are another user's,
    // in a folder and on files anyone may change but the one at stake.
    if (isRoot()) {
        const auto othersMay = [](const fs::path& dir, fs::perms folder, const char* kept) {
            fs::permissions(dir, folder);
            for (const char* name : {"horses.dat", "players.dat"}) {
                const bool atStake = kept != nullptr && std::string(name) == kept;
                fs::permissions(dir / name, atStake ? fs::perms::owner_read | fs::perms::owner_write
                                                    : fs::perms::owner_read | fs::perms::owner_write |
                                                          fs::perms::group_read | fs::perms::group_write |
                                                          fs::perms::others_read | fs::perms::others_write);
            }
        };
        cases.push_back({"players.dat", [=](const fs::path& dir) { othersMay(dir, fs::perms::all, "players.dat"); },
                         "cannot open for reading: Permission denied", true});
        cases.push_back({"horses.dat", [=](const fs::path& dir) { othersMay(dir, fs::perms::all, "horses.dat"); },
                         "cannot open: Permission denied", true});
        cases.push_back(
            {"players.dat",
             [=](const fs::path& dir) { othersMay(dir, fs::perms::all | fs::perms::sticky_bit, nullptr); },
             "cannot be replaced: it is another user's file in a folder where only its owner may replace it", true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        ScratchDir dir;
        dir.addProgramFile();
        ASSERT_EQ(runSim(dir.path, card).status, 0);
        fs::remove(dir.path / "trace.jsonl");  // the next run's may be another user's
        c.make(dir.path);
        const auto before = folderContents(dir.path);
        const SimRun run = runSim(dir.path, card, {}, c.asOtherUser ? runAsOtherUser() : "");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, "hoofbeat-sim: " + std::string(c.file) + ": " + c.report + "\n");
        EXPECT_TRUE(eventsOf(run.trace, "play").empty());
        EXPECT_EQ(folderContents(dir.path), before);
    }
}

// The size limit cannot be lifted again for the rest of the tests, so it is set in the child
// process of EXPECT_EXIT. Checks in that child report through its exit status alone, hence one
// combined bool: 0 if the plain run succeeds under the limit and the journalled one is refused
// with a single line, no tune and no journal left. The size in KB is left open by matching only
// the start and end of the message.
TEST(BetweenGames, AFolderWithoutRoomForALongCardsJournalEndsTheRunBeforeItBegins) {
    ScratchDir dir;
    dir.addProgramFile();
    // Room for the data files and the journal of this short card, not of a long one.
    EXPECT_EXIT(
        {
            limitFileSize(64 * 1024);
            const SimRun plain = runSim(dir.path, card);
            const SimRun journalled = runSim(dir.path, card, {"--journal", "journal.hbj"});
            const bool refused = journalled.status == 1 && lineCount(journalled.errors) == 1 &&
                                 journalled.errors.starts_with(
                                     "hoofbeat-sim: journal.hbj: no room for the journal "
                                     "of a long card (") &&
                                 journalled.errors.ends_with("KB): File too large\n") &&
                                 eventsOf(journalled.trace, "play").empty() && !fs::exists(dir.path / "journal.hbj");
            std::exit(plain.status == 0 && refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hoofbeat::test
