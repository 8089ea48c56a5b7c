// Whole cards of hoofbeat-sim killed just after each system call that
// changes a file in the game folder (a write, sync, mode change, rename,
// removal or a file made), watched through ptrace so that the game itself
// carries nothing for it. After every kill each data file must be its old
// content or its new one (the horses file block by block), and the next run
// must play the card to its end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

#if defined(__x86_64__)

// The file an open descriptor of the traced run stands for.
std::string pathOfDescriptor(pid_t pid, long fd) {
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    return error ? std::string() : target.string();
}

// A file name the traced run passes to a call, read from its memory.
std::string nameArgument(pid_t pid, unsigned long long address) {
    std::ifstream memory("/proc/" + std::to_string(pid) + "/mem", std::ios::binary);
    memory.seekg(static_cast<std::streamoff>(address));
    std::string name;
    std::getline(memory, name, '\0');
    return name;
}

// The call about to run when it changes a file in folder, such as "sync
// temp" or "write horses.dat" ("." is the folder itself, "temp" any
// temporary file); nothing for any other call.
std::optional<std::string> fileChange(pid_t pid, const user_regs_struct& regs, const std::string& folder) {
    const auto onFile = [&](const char* call) -> std::optional<std::string> {
        const std::string path = pathOfDescriptor(pid, static_cast<long>(regs.rdi));
        if (path + "/" == folder) return std::string(call) + " .";
        if (!path.starts_with(folder)) return std::nullopt;
        const std::string name = path.substr(folder.size());
        return std::string(call) + " " + (name.starts_with("hoofbeat-") && name.ends_with(".tmp") ? "temp" : name);
    };
    switch (regs.orig_rax) {
        case SYS_write:
        case SYS_pwrite64:
        case SYS_writev:
        case SYS_pwritev:
            return onFile("write");
        case SYS_fsync:
        case SYS_fdatasync:
            return onFile("sync");
        case SYS_ftruncate:
            return onFile("truncate");
        case SYS_fchmod:
            return onFile("chmod");
        case SYS_fchown:
            return onFile("chown");
        case SYS_rename:
        case SYS_renameat:
        case SYS_renameat2:
            return "rename";  // the run's names are all in its own folder
        case SYS_unlink:
        case SYS_unlinkat:
            return "remove";
        case SYS_openat:
            // Files made in the folder: relative names (the trace goes to /dev/null).
            if ((regs.rdx & O_CREAT) != 0 && !nameArgument(pid, regs.rsi).starts_with("/")) return "create";
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Runs hoofbeat-sim in dir on the keys file, with the options given, and
// kills it just after its killAt-th file-changing call (or, with everyCall,
// its killAt-th system call of any kind). Returns the calls it counted:
// fewer than killAt when the run ended by itself.
std::vector<std::string> runKilledAfter(const fs::path& dir, std::size_t killAt,
                                        const std::vector<std::string>& options = {}, bool everyCall = false) {
    std::vector<std::string> arguments = {HOOFBEAT_SIM, "--keys", "keys.txt", "--trace", "/dev/null", "--time", "3000"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(90);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the leak check cannot run under a tracer
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        execv(HOOFBEAT_SIM, argv.data());
        _exit(91);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC);
    const std::string folder = fs::canonical(dir).string() + "/";
    std::vector<std::string> calls;
    bool entering = true;
    std::optional<std::string> change;
    int signalToPass = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, signalToPass);
        signalToPass = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) return calls;
        if (!WIFSTOPPED(status)) continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            if (WSTOPSIG(status) != SIGTRAP) signalToPass = WSTOPSIG(status);  // not the exec event
            continue;
        }
        if (entering) {
            user_regs_struct regs{};
            ptrace(PTRACE_GETREGS, child, nullptr, &regs);
            change = fileChange(child, regs, folder);
            if (everyCall && !change) change = "call " + std::to_string(regs.orig_rax);
        } else if (change) {
            calls.push_back(*change);
        }
        if (!entering && change && calls.size() == killAt) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return calls;
        }
        entering = !entering;
    }
}

struct Scenario {
    const char* what;
    std::string keys;
    bool withFiles;  // a good pair of files from an earlier card
    bool damaged;    // and then a damaged horses block and a short champion file
};

TEST(CrashSafety, AKillAfterAnyFileChangeLeavesOldOrNewFilesAndTheNextCardPlays) {
    const std::string card = "c  2\n1\nann\nv n2\n1\nw\n\n  2\n3\nw\n\n  y  ";
    const Scenario scenarios[] = {
        {"first run", "y" + card, false, false},
        {"later run", "n" + card, true, false},
        {"new champion file", "y" + card, true, false},
        {"damaged files", "n" + card, true, true},
    };
    ScratchDir dir;
    dir.addProgramFile();
    std::ofstream(dir.path / "keys.txt") << scenarios[0].keys;
    ASSERT_FALSE(runKilledAfter(dir.path, 1000).empty());
    const Bytes earlierHorses = fileBytes(dir.path / "horses.dat");
    const Bytes earlierChampions = fileBytes(dir.path / "players.dat");
    ASSERT_EQ(earlierHorses.size(), 6400u);

    int killPoints = 0;
    for (const Scenario& s : scenarios) {
        const auto setUp = [&] {
            for (const auto& entry : fs::directory_iterator(dir.path)) {
                if (entry.path().filename() != "hoofbeat") fs::remove(entry.path());
            }
            std::ofstream(dir.path / "keys.txt") << s.keys;
            if (!s.withFiles) return;
            Bytes horses = earlierHorses;
            Bytes champions = earlierChampions;
            if (s.damaged) {
                horses[5 * 256 + 24] = 0x7F;  // a rating in block 6 no longer whole
                champions.resize(100);
            }
            writeBytes(dir.path / "horses.dat", horses);
            writeBytes(dir.path / "players.dat", champions);
        };
        setUp();
        const Bytes oldHorses = fileBytes(dir.path / "horses.dat");
        const Bytes oldChampions = fileBytes(dir.path / "players.dat");
        const std::size_t calls = runKilledAfter(dir.path, 1000).size();
        const Bytes newHorses = fileBytes(dir.path / "horses.dat");
        const Bytes newChampions = fileBytes(dir.path / "players.dat");
        ASSERT_EQ(newHorses.size(), 6400u) << s.what;
        ASSERT_EQ(newChampions.size(), 520u) << s.what;
        ASSERT_GT(calls, 5) << s.what;

        for (std::size_t k = 1; k <= calls; ++k) {
            setUp();
            ASSERT_EQ(runKilledAfter(dir.path, k).size(), k) << s.what << " " << k;
            ++killPoints;
            const std::string where = std::string(s.what) + ", killed after file change " + std::to_string(k);

            const Bytes horses = fileBytes(dir.path / "horses.dat");
            if (!horses.empty() || !oldHorses.empty() || fs::exists(dir.path / "horses.dat")) {
                ASSERT_EQ(horses.size(), 6400u) << where;
                for (std::size_t block = 0; block < 25; ++block) {
                    const auto at = [&](const Bytes& file) {
                        return Bytes(file.begin() + static_cast<std::ptrdiff_t>(block * 256),
                                     file.begin() + static_cast<std::ptrdiff_t>(block * 256 + 256));
                    };
                    // A first file is new as a whole; then each block is either.
                    const bool oldBlock = !oldHorses.empty() && at(horses) == at(oldHorses);
                    const bool newBlock = at(horses) == at(newHorses);
                    bool firstFile = oldHorses.empty();
                    for (std::size_t r = 0; r < 8; ++r) {
                        HorseRecord record;
                        std::copy_n(at(horses).begin() + static_cast<std::ptrdiff_t>(r * 32), 32, record.begin());
                        firstFile = firstFile && raceableHorse(decodeHorse(record));
                    }
                    EXPECT_TRUE(oldBlock || newBlock || firstFile) << where << ", block " << block + 1;
                }
            }
            const Bytes champions = fileBytes(dir.path / "players.dat");
            EXPECT_TRUE(champions == oldChampions || champions == newChampions) << where;

            // The next run plays the whole card and leaves no temporary file behind.
            const SimRun next = runSim(dir.path, s.keys, {"--time", "3000"});
            EXPECT_EQ(next.status, 0) << where << ": " << next.errors;
            EXPECT_EQ(fileBytes(dir.path / "players.dat").size(), 520u) << where;
            for (const std::string& name : filesIn(dir.path)) EXPECT_FALSE(name.ends_with(".tmp")) << where;
        }
    }
    // Each scenario makes its folder check, its block writes and the
    // champion file's steps; a first run also makes the horses file.
    EXPECT_GE(killPoints, 30);
    RecordProperty("killPoints", killPoints);
}

// A whole card with its journal, killed after each of its system calls, then
// resumed from its journal with the keys the journal does not hold: every
// resumed card ends with the very files of the card played through.
TEST(CrashSafety, ACardKilledAtAnySystemCallAndResumedEndsAsPlayedThrough) {
    const std::string keys = "nc  2\n1\nann\nv n2\n1\nw\n\n  2\n3\nw\n\n  y  ";
    ScratchDir dir;
    dir.addProgramFile();
    ASSERT_EQ(runSim(dir.path, keys, {"--time", "1000"}).status, 0);  // the files of a card before
    const Bytes startHorses = fileBytes(dir.path / "horses.dat");
    const Bytes startChampions = fileBytes(dir.path / "players.dat");
    const auto setUp = [&] {
        for (const auto& entry : fs::directory_iterator(dir.path)) {
            const std::string name = entry.path().filename();
            if (name != "hoofbeat") fs::remove(entry.path());
        }
        std::ofstream(dir.path / "keys.txt") << keys;  // a resume leaves only the keys after its journal's
        writeBytes(dir.path / "horses.dat", startHorses);
        writeBytes(dir.path / "players.dat", startChampions);
    };
    const std::vector<std::string> journalled = {"--journal", "journal.hbj"};
    setUp();
    const std::size_t calls = runKilledAfter(dir.path, 100000, journalled, true).size();
    const Bytes endHorses = fileBytes(dir.path / "horses.dat");
    const Bytes endChampions = fileBytes(dir.path / "players.dat");
    ASSERT_NE(endChampions, startChampions);

    int killPoints = 0;
    for (std::size_t k = 1; k <= calls; ++k) {
        setUp();
        // A run may make a call or two fewer than the first (a sanitizer's own calls vary): it then ends by itself.
        if (runKilledAfter(dir.path, k, journalled, true).size() == k) ++killPoints;
        const std::string where = "killed after system call " + std::to_string(k);
        const JournalReading reading = readJournalFile((dir.path / "journal.hbj").string());
        std::vector<std::string> options = {"--journal", "journal.hbj"};
        std::string rest = keys;
        if (reading.journal && reading.journal->complete) {
            EXPECT_EQ(fileBytes(dir.path / "horses.dat"), endHorses) << where;
            EXPECT_EQ(fileBytes(dir.path / "players.dat"), endChampions) << where;
            continue;
        }
        if (reading.journal) {
            // A journal that resumes holds the time of day its card was seeded with.
            ASSERT_TRUE(reading.journal->timeOfDay) << where;
            options = {"--resume", "journal.hbj", "--journal", "journal.hbj"};
            rest = keys.substr(reading.journal->keys.size());
        } else {
            // No journal began: the run was killed before the game read the clock, and changed no data file.
            EXPECT_EQ(fileBytes(dir.path / "horses.dat"), startHorses) << where;
            EXPECT_EQ(fileBytes(dir.path / "players.dat"), startChampions) << where;
            options.insert(options.end(), {"--time", "3000"});
        }
        const SimRun next = runSim(dir.path, rest, options);
        EXPECT_EQ(next.status, 0) << where << ": " << next.errors;
        EXPECT_EQ(fileBytes(dir.path / "horses.dat"), endHorses) << where;
        EXPECT_EQ(fileBytes(dir.path / "players.dat"), endChampions) << where;
    }
    EXPECT_GE(killPoints, 200);
    RecordProperty("killPoints", killPoints);
}

// Only a synced file may replace the old one, and only a synced folder keeps
// the new name: after a power cut, the old file or the new one, never an
// empty one.
TEST(CrashSafety, EachNewFileIsOnTheDiskBeforeItTakesTheOldOnesPlace) {
    ScratchDir dir;
    dir.addProgramFile();
    std::ofstream(dir.path / "keys.txt") << "yc  1\n1\nann\nv n2\n1\nw\n\n  y  ";
    const std::vector<std::string> first = runKilledAfter(dir.path, 1000);
    const std::vector<std::string> made = {"create", "write temp", "sync temp", "chmod temp", "rename", "sync ."};
    std::vector<std::string> expected = {"create", "write temp", "remove"};  // the folder has room
    expected.insert(expected.end(), made.begin(), made.end());               // horses.dat
    expected.push_back("write horses.dat");                                  // the race's new field
    expected.insert(expected.end(), made.begin(), made.end());               // players.dat
    EXPECT_EQ(first, expected);
}

#else

TEST(CrashSafety, AKillAfterAnyFileChangeLeavesOldOrNewFilesAndTheNextCardPlays) {
    GTEST_SKIP() << "the kill points are found by tracing x86-64 system calls";
}

#endif

}  // namespace
}  // namespace hoofbeat::test
