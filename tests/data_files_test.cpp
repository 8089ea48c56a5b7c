// Whole runs in a game folder that holds things it should not: links and
// FIFOs planted where the game makes or opens its files, files of other
// users, a folder that takes no new files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t otherUser = 65534;  // nobody
constexpr gid_t otherGroup = 65534;

// Tests branch on this because only a privileged process can give files to another user, and
// because permission bits do not hold root back.
bool isRoot() { return geteuid() == 0; }

// Uses lstat, so a link is described as the link itself and not as its target. When the call fails
// the zeroed struct comes back, and its mode passes for no file type at all.
struct stat statusOf(const fs::path& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status;
}

// GoogleTest builds a new fixture for each test, so no test sees files another one planted or
// played into being.
class DataFiles : public ::testing::Test {
protected:
    DataFiles() { dir.addProgramFile(); }
    fs::path at(const std::string& name) const { return dir.path / name; }
    // A card played through, so that both data files exist.
    void playOneCard() const { ASSERT_EQ(runSim(dir.path, payingCardKeys()).status, 0); }
    ScratchDir dir;
};

TEST_F(DataFiles, NothingPlantedWhereTheGameOnceWroteIsWrittenThroughOrWaitedOn) {
    // players.tmp was the fixed name of the champion file's new copy.
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    // The lambdas plant nothing until the loop calls them, so one case's object is in place at a
    // time.
    const Case cases[] = {
        {"a link to another file", [&] { fs::create_symlink(at("victim"), at("players.tmp")); }},
        {"a link to /dev/null", [&] { fs::create_symlink("/dev/null", at("players.tmp")); }},
        {"a FIFO", [&] { mkfifo(at("players.tmp").c_str(), 0644); }},
    };
    for (const Case& c : cases) {
        // The victim exists before the link to it is made, so a write through the link would
        // change known text.
        std::ofstream(at("victim")) << "someone's file\n";
        c.plant();
        const SimRun run = runSim(dir.path, payingCardKeys());
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.errors;
        EXPECT_EQ(fileText(at("victim")), "someone's file\n") << c.what;
        // If the planted link itself were renamed to players.dat, lstat would show a link here and
        // the check would fail.
        EXPECT_TRUE(S_ISREG(statusOf(at("players.dat")).st_mode)) << c.what;
        EXPECT_EQ(fs::file_size(at("players.dat")), 520u) << c.what;
        EXPECT_NE(fileText(at("players.dat")).find("ANN"), std::string::npos) << c.what;  // the card's champions
        // Removing a link leaves its target alone, /dev/null included. With players.dat gone too,
        // the next case must make a new champion file.
        fs::remove(at("players.tmp"));
        fs::remove(at("players.dat"));
    }
}

TEST_F(DataFiles, LinksToRegularFilesAreFollowedAndKept) {
    playOneCard();
    fs::create_directory(at("kept"));
    for (const char* name : {"horses.dat", "players.dat"}) {
        fs::rename(at(name), at("kept") / name);
        // The target is relative, so it resolves from the folder that holds the link, not from the
        // working folder.
        fs::create_symlink(fs::path("kept") / name, at(name));
    }
    const std::string horsesBefore = fileText(at("kept") / "horses.dat");
    const std::string championsBefore = fileText(at("kept") / "players.dat");
    playOneCard();
    // A new copy renamed onto the link's own name would leave a regular file here. The rename has
    // to land on the target in kept.
    for (const char* name : {"horses.dat", "players.dat"}) EXPECT_TRUE(fs::is_symlink(at(name))) << name;
    EXPECT_NE(fileText(at("kept") / "horses.dat"), horsesBefore);  // the race's block is new
    EXPECT_EQ(fs::file_size(at("kept") / "horses.dat"), 6400u);
    EXPECT_NE(fileText(at("kept") / "players.dat"), championsBefore);  // this card's totals added
    EXPECT_EQ(fs::file_size(at("kept") / "players.dat"), 520u);
    // The exact list also shows that no temporary file stays behind beside the targets.
    EXPECT_EQ(filesIn(at("kept")), (std::vector<std::string>{"horses.dat", "players.dat"}));
}

TEST_F(DataFiles, SomethingElseInPlaceOfADataFileEndsTheRunAtOnceSayingWhatItIs) {
    struct Case {
        const char* file;
        std::function<void(const fs::path&)> make;
        const char* report;
    };
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never reaches
    // an end, so a plain open and read could hang. The /dev/zero case also needs the link's target
    // judged, not the link.
    const Case cases[] = {
        {"players.dat", [](const fs::path& p) { mkfifo(p.c_str(), 0644); }, "is a FIFO, not a file"},
        {"horses.dat", [](const fs::path& p) { mkfifo(p.c_str(), 0644); }, "is a FIFO, not a file"},
        {"players.dat", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is a device, not a file"},
        {"horses.dat", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        c.make(at(c.file));
        const SimRun run = runSim(dir.path, payingCardKeys());
        EXPECT_EQ(run.status, 1) << c.file << " " << c.report;
        EXPECT_EQ(run.errors, "hoofbeat-sim: " + std::string(c.file) + ": " + c.report + "\n");
        EXPECT_TRUE(eventsOf(run.trace, "play").empty()) << c.file;  // not even the opening tune
        // With the planted entry the list is complete, so a run stopped by a bad players.dat must
        // not have made horses.dat either. It is sorted because c.file falls in a different place:
        // horses.dat before keys.txt, players.dat after it.
        std::vector<std::string> files = {c.file, "errors.txt", "hoofbeat", "keys.txt", "trace.jsonl"};
        std::sort(files.begin(), files.end());
        EXPECT_EQ(filesIn(dir.path), files);
        fs::remove_all(at(c.file));
    }
}

TEST_F(DataFiles, AProgramFileThatIsAFifoIsNotTheGameAndIsNotWaitedOn) {
    fs::remove(at("hoofbeat"));
    mkfifo(at("hoofbeat").c_str(), 0755);
    const SimRun run = runSim(dir.path, "");
    // Status 3 is a run waiting for a key when none is left: the message is up and the key stream
    // is empty.
    EXPECT_EQ(run.status, 3);
    ASSERT_FALSE(run.trace.empty());
    // Row 2 counts from 0. The 34 characters from column 7 are 11 spaces and the 23 of the
    // message.
    EXPECT_EQ(run.trace.back()["screen"][2].str().substr(7, 34), "           UNABLE TO LOCATE GAME !");
}

TEST_F(DataFiles, TheChampionFileKeepsItsModeAndOwnerAndANewOneGetsTheUsualMode) {
    playOneCard();
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // expected mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(statusOf(at("players.dat")).st_mode & 07777, 0666 & ~mask);
    EXPECT_EQ(statusOf(at("horses.dat")).st_mode & 07777, 0666 & ~mask);

    // Mode 0600 differs from what a usual mask gives a new file, so a replacement that did not
    // copy the mode would show.
    fs::permissions(at("players.dat"), fs::perms::owner_read | fs::perms::owner_write);
    // Only a process that may give files away can show that the owner is kept.
    if (isRoot()) {
        ASSERT_EQ(chown(at("players.dat").c_str(), otherUser, otherGroup), 0);
    }
    const struct stat before = statusOf(at("players.dat"));
    playOneCard();
    const struct stat after = statusOf(at("players.dat"));
    // The new copy is made while the old file still exists, so the two cannot share an inode
    // number.
    EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(DataFiles, AFolderThatTakesNoNewFilesEndsTheRunBeforeTheOpeningTune) {
    // The game's folder is found through the path question, so that the
    // trace and the keys stay in a folder that can be written.
    const fs::path game = at("game");
    fs::create_directory(game);
    fs::rename(at("hoofbeat"), game / "hoofbeat");
    std::ofstream(game / "players.dat") << "kept as it is";
    // Mode 0555 comes last, since an ordinary user could not move the program in or make
    // players.dat after it.
    fs::permissions(game, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Permissions do not stop the superuser: the run is then another user's.
    std::string runAs;
    if (isRoot()) {
        // The other user must be able to enter the scratch folder and write there.
        fs::permissions(dir.path, fs::perms::all);
        runAs = "setpriv --reuid=" + std::to_string(otherUser) + " --regid=" + std::to_string(otherGroup) +
                " --clear-groups";
    }
    const SimRun run = runSim(dir.path, "game\n" + payingCardKeys(), {}, runAs);
    // Owner write returns before the checks, because an ordinary user cannot delete files from a
    // folder without it.
    fs::permissions(game, fs::perms::owner_all, fs::perm_options::add);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "hoofbeat-sim: game/: cannot make new files in the game folder: Permission denied\n");
    EXPECT_TRUE(eventsOf(run.trace, "play").empty());
    EXPECT_EQ(filesIn(game), (std::vector<std::string>{"hoofbeat", "players.dat"}));
    EXPECT_EQ(fileText(game / "players.dat"), "kept as it is");
}

TEST_F(DataFiles, AFolderWithNoRoomForTheChampionFileEndsTheRunAtStartUp) {
    VirtualGame vg;
    // The statement runs in a child process, so the changed folder and the size limit do not reach
    // the other tests. It must exit by itself: if startUp returned, the test would fail.
    EXPECT_EXIT(
        {
            if (chdir(dir.path.c_str()) != 0) std::exit(9);
            limitFileSize(519);  // one byte short of the champion file
            startUp(*vg.game);
        },
        ::testing::ExitedWithCode(1), "cannot make new files in the game folder: File too large");
}

TEST_F(DataFiles, LeftoverTemporaryFilesAreRemovedOnlyWhenTheyAreTheGamesOwn) {
    std::ofstream(at("victim")) << "someone's file\n";
    // Only the first name may go. The others have one character where it has six, a further
    // suffix, or no hoofbeat- prefix.
    for (const char* name : {"hoofbeat-Ab12Cd.tmp", "hoofbeat-x.tmp", "hoofbeat-Ab12Cd.tmp.old", "players.tmp"}) {
        std::ofstream(at(name)) << "left over\n";
    }
    // The name fits the pattern but belongs to a link, which must stay, as must the file it points
    // to.
    fs::create_symlink(at("victim"), at("hoofbeat-Zz99Zz.tmp"));
    if (isRoot()) {
        std::ofstream(at("hoofbeat-Qq11Qq.tmp")) << "another user's\n";
        ASSERT_EQ(chown(at("hoofbeat-Qq11Qq.tmp").c_str(), otherUser, otherGroup), 0);
    }
    runSim(dir.path, "");  // start-up alone
    std::vector<std::string> kept = {"errors.txt",          "hoofbeat",       "hoofbeat-Ab12Cd.tmp.old",
                                     "hoofbeat-Zz99Zz.tmp", "hoofbeat-x.tmp", "keys.txt",
                                     "players.tmp",         "trace.jsonl",    "victim"};
    // Position 3 keeps byte order: Qq11Qq comes after Ab12Cd and before Zz99Zz, and capitals sort
    // before the small x.
    if (isRoot()) kept.insert(kept.begin() + 3, "hoofbeat-Qq11Qq.tmp");
    EXPECT_EQ(filesIn(dir.path), kept);
    EXPECT_EQ(fileText(at("victim")), "someone's file\n");
}

}  // namespace
}  // namespace hoofbeat::test
