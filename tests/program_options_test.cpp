// Every native program's options, however long, empty or strange: each gets
// its answer, the usage line and status 2, or its documented error; never a
// crash. Only the programs this build has are run (the sanitizer build has
// no SDL, so there only hoofbeat-sim).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>
#include <tuple>

#include "virtual_game.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace hoofbeat::test {
namespace {

// A program that could not be started keeps status -1, which matches no expected status.
struct ProgramRun {
    int status = -1;  // the exit status; 128 + the signal that ended it
    std::string out;
    std::string errors;
};

// Binary mode keeps every byte as written; a file that cannot be opened reads as an empty string.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs program in dir with nothing on standard input and no display, as
// execv passes them: no shell between, so any byte reaches the program.
ProgramRun runProgram(const std::filesystem::path& dir, const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) {
    // These actions take place in the child before the program starts, so the test's own standard
    // streams stay as they are.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = (dir / "out.txt").string(), errors = (dir / "errors.txt").string();
    // O_TRUNC empties the file left by the run before, so output cannot carry over from one case
    // to the next.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry = *e;
        // Without these two variables a window program finds no display, even when the test itself
        // is run from a desktop.
        if (!entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY=")) environment.emplace_back(entry);
    }
    // SDL's dummy driver needs no sound device.
    environment.emplace_back("SDL_AUDIODRIVER=dummy");
    // Both lists hold bare pointers into program, arguments and environment, so those strings must
    // stay in place until the spawn. The casts are needed because posix_spawn takes pointers to
    // non-const char.
    std::vector<char*> argv{const_cast<char*>(program.c_str())}, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The pointers are taken only now that environment is complete: growing the vector could move
    // its strings and leave the pointers dangling.
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The sim plays in the folder it is started in; the others move to their own.
    const std::filesystem::path before = std::filesystem::current_path();
    // The child inherits the current folder, so the test moves there for the spawn and back
    // afterwards. The folder belongs to the whole process, so nothing else may depend on it
    // meanwhile. Relative paths for dir or program would be looked up from the new folder.
    std::filesystem::current_path(dir);
    pid_t pid = -1;
    // The result is an error number, with 0 for success; errno is not used.
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
    std::filesystem::current_path(before);
    posix_spawn_file_actions_destroy(&files);
    ProgramRun run;
    if (spawned != 0) return run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // WNOHANG makes waitpid return 0 while the child still runs, so the loop looks again every 5
    // ms. After 30 s the child is killed, and the blocking waitpid collects it; such a run ends
    // with 128 + 9 = 137.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A segmentation fault, signal 11, gives 139, well away from the statuses 0 to 3 that the
    // cases expect.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = fileText(out);
    run.errors = fileText(errors);
    return run;
}

// One bit for each program, so a case can name several: frontEnds is 6 and all is 7.
enum Programs { sim = 1, term = 2, window = 4, frontEnds = term | window, all = sim | term | window };

// The status is the one the sim gives. For the other programs the test turns 3 into 1, and with 3
// the output is not compared.
struct Case {
    int programs;
    std::vector<std::string> arguments;
    int status;
    // The start of the first line of standard error, after the program's
    // name and ": "; for status 0, of standard output, "{}" standing for the name.
    std::string firstLine;
};

// Names a case in failure messages. The quotes make an empty argument visible, and one longer than
// 40 characters is cut there and marked with dots.
std::string what(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) text += " '" + (a.size() > 40 ? a.substr(0, 40) + "...'" : a + "'");
    return text;
}

TEST(ProgramOptions, AnyArgumentGetsItsAnswerOrAReasonAndNeverACrash) {
    // Linux refuses a single argument of more than 128 KiB, so 100000 characters still reach the
    // program.
    const std::string longDigits(100000, '1');
    const std::string longName(100000, 'x');
    const std::string longList = [] {
        std::string list = "1";
        while (list.size() < 100000) list += ",7";
        return list;
    }();
    // Longer than the 4096 bytes Linux allows for a path, so opening it fails whatever the folder
    // holds.
    const std::string longFolder(5000, 'd');
    // Some cases hang on which words take a value. In the sim --keys takes the next word whatever
    // it is, so --bogus after it is a file name and --help is still answered. In the front ends
    // --resume may stand alone, meaning journal.hbj, so --bogus after it is an option and is
    // refused. Help and version are answered only when the other options are accepted, which is
    // why --help --bogus ends with 2.
    const Case cases[] = {
        {all, {"--bogus"}, 2, "unknown option --bogus"},
        {all, {""}, 2, "unknown option "},
        {all, {"-"}, 2, "unknown option -"},
        {all, {"\xff\xfe\x01"}, 2, "unknown option \xff\xfe\x01"},
        {all, {longName}, 2, "unknown option " + longName},
        {sim | term, {"--time", longDigits}, 2, "bad --time: " + longDigits},
        {sim | term, {"--time", ""}, 2, "bad --time: "},
        {sim | term, {"--time", "1." + longDigits}, 3, ""},
        {sim | term, {"--date", ""}, 2, "bad --date: "},
        {sim | term, {"--date", longName}, 2, "bad --date: " + longName},
        {sim | term, {"--date"}, 2, "missing value for --date"},
        // Dates the calendar has, February's 29th in leap years only.
        {sim | term, {"--date", "02-30-2000"}, 2, "bad --date: 02-30-2000"},
        {sim | term, {"--date", "04-31-2026"}, 2, "bad --date: 04-31-2026"},
        {sim | term, {"--date", "02-29-1900"}, 2, "bad --date: 02-29-1900"},
        {sim | term, {"--date", "02-29-2000"}, 3, ""},
        {sim | term, {"--date", "02-29-2024"}, 3, ""},
        {sim | term, {"--date", "12-31-2026"}, 3, ""},
        {sim,
         {"--keys", "/dev/zero"},
         2,
         "--keys file /dev/zero holds more than 1000000 keys, more than any card can take"},
        {frontEnds, {"--resume", ""}, 2, "empty file name for --resume"},
        {frontEnds, {"--replay", ""}, 2, "empty file name for --replay"},
        {frontEnds, {"--replay"}, 2, "missing value for --replay"},
        {frontEnds, {"--resume", "a", "--replay", "b"}, 2, "one of --resume and --replay"},
        {frontEnds, {"--resume"}, 1, "cannot resume journal.hbj: No such file or directory"},
        {frontEnds, {"--resume", longFolder}, 1, "cannot resume /"},
        {frontEnds, {"--help"}, 0, "usage: {} [--help] [--version]"},
        {all, {"--help", "--bogus"}, 2, "unknown option --bogus"},
        {frontEnds, {"--version", "--resume", "--bogus"}, 2, "unknown option --bogus"},
        {frontEnds, {"--help", "--resume", "j.hbj"}, 0, "usage: {} [--help] [--version]"},
        {frontEnds, {"--version"}, 0, "{} 1."},
        {frontEnds, {"--bogus", "--help"}, 2, "unknown option --bogus"},
        {window, {"--time", "5"}, 2, "unknown option --time"},
        {term, {"--time", "5", "--resume"}, 2, "--time and --date come from the journal with --resume"},
        {sim, {"--resume", ""}, 2, "cannot read --resume file: "},
        {sim, {"--resume", longFolder}, 2, "cannot read --resume file: " + longFolder},
        {sim, {"--resume", "j", "--date", "01-01-2000"}, 2, "--time and --date come from the journal with --resume"},
        {sim, {"--help", "--keys", "--bogus"}, 0, "usage: {} [--time S]"},
        {sim, {"--version"}, 2, "unknown option --version"},
        {sim, {"--keys", ""}, 2, "cannot read --keys file: "},
        {sim, {"--trace", ""}, 2, "cannot write --trace file: "},
        {sim, {"--transcript", ""}, 2, "cannot write --transcript file: "},
        {sim, {"--journal", ""}, 2, "cannot write --journal file: "},
        {sim, {"--frames", ""}, 2, "cannot use --frames folder: "},
        {sim, {"--frames", longFolder}, 2, "cannot use --frames folder: " + longFolder},
        {sim, {"--printer-fail", longList}, 3, ""},
        {sim, {"--printer-fail", "99999999999999999999"}, 2, "bad --printer-fail: 99999999999999999999"},
        {sim, {"--printer-fail", ""}, 2, "bad --printer-fail: "},
    };
    ScratchDir dir;
    dir.addProgramFile();
    struct Program {
        int which;
        std::string name;
        std::filesystem::path path;
    };
    std::vector<Program> programs{{sim, "hoofbeat-sim", HOOFBEAT_SIM}};
#ifdef HOOFBEAT_TERM_PROGRAM
    // A copy in the scratch folder, which it takes for its game's folder.
    for (const auto& [which, name, built] : {std::tuple{term, "hoofbeat-term", HOOFBEAT_TERM_PROGRAM},
                                             std::tuple{window, "hoofbeat", HOOFBEAT_GAME_PROGRAM}}) {
        std::filesystem::copy_file(built, dir.path / name, std::filesystem::copy_options::overwrite_existing);
        programs.push_back({which, name, dir.path / name});
    }
#endif
    for (const Program& program : programs) {
        for (const Case& c : cases) {
            // A case without this program's bit is not meant for it.
            if ((c.programs & program.which) == 0) continue;
            SCOPED_TRACE(program.name + what(c.arguments));
            const ProgramRun run = runProgram(dir.path, program.path, c.arguments);
            // A valid start with no key to come: the sim ends waiting (3), the
            // terminal wants a terminal (1), the window a display (1).
            const int status = c.status == 3 && program.which != sim ? 1 : c.status;
            // A wrong status ends the whole test here, since the checks below choose the expected
            // output by status.
            ASSERT_EQ(run.status, status) << run.errors;
            if (c.status == 0) {
                std::string answer = c.firstLine;
                // Each case with status 0 must hold "{}" in its line, because replace throws when
                // find has found nothing. For the sim, "usage: {} [--time S]" becomes "usage:
                // hoofbeat-sim [--time S]".
                answer.replace(answer.find("{}"), 2, program.name);
                // Searching backwards from position 0 can match only at the start, so this tests
                // for a prefix.
                EXPECT_EQ(run.out.rfind(answer, 0), 0u) << run.out;
                EXPECT_EQ(run.errors, "");
            } else if (c.status != 3) {
                // The message is cut to 200 characters, as the error may repeat an argument of
                // 100000.
                EXPECT_EQ(run.errors.rfind(program.name + ": " + c.firstLine, 0), 0u) << run.errors.substr(0, 200);
                const std::size_t lineEnd = run.errors.find('\n');
                // Must hold before the next step: npos + 1 wraps to 0, and the whole text would
                // pass for the rest.
                ASSERT_NE(lineEnd, std::string::npos);
                // Refused options are followed by the usage line, and nothing else.
                const std::string rest = run.errors.substr(lineEnd + 1);
                if (c.status == 2)
                    EXPECT_EQ(rest.rfind("usage: " + program.name + " [", 0), 0u) << rest;
                else
                    EXPECT_EQ(rest, "");
            }
        }
    }
}

}  // namespace
}  // namespace hoofbeat::test
