// Plays seeded random key streams, times of day, printer failures and
// damaged data files through the game, in this program, for a budget of runs
// or seconds. The game ends a run by ending the process, so each run is a
// forked child: a crash, hang or sanitizer report in one run cannot hide in
// the next, and the parent sees how each run ended. A run may only end
// normally (0), waiting for a key with none left (3), or on a failure it
// reports in one line (1).
//
//     hoofbeat_fuzz [--seed N] [--runs N] [--seconds S]
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "backends/virtual/virtual_backend.h"
#include "game/core/game.h"
#include "random_play.h"

// A sanitizer's report must not look like the game's own failure status.
extern "C" const char* __asan_default_options() { return "exitcode=86"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=86:print_stacktrace=1"; }

namespace hoofbeat::test {
namespace {

namespace fs = std::filesystem;

constexpr int secondsPerRun = 60;  // a run still going after this hangs

struct Options {
    unsigned seed = 1;
    long runs = 0;       // 0: no limit
    double seconds = 0;  // 0: no limit
};

[[noreturn]] void usage() {
    std::cerr << "usage: hoofbeat_fuzz [--seed N] [--runs N] [--seconds S]\n";
    std::exit(2);
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (*end != '\0' || number < 0) usage();
        if (name == "--seed") {
            options.seed = static_cast<unsigned>(number);
        } else if (name == "--runs") {
            options.runs = static_cast<long>(number);
        } else if (name == "--seconds") {
            options.seconds = number;
        } else {
            usage();
        }
    }
    if (argc % 2 == 0 || (options.runs == 0 && options.seconds == 0)) usage();
    return options;
}

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Run {
    std::string keys;
    VirtualMachineSetup setup;
    bool traced = false;
};

// The child: the game in dir, its report on dir/errors.txt.
[[noreturn]] void playInChild(const fs::path& dir, Run& run) {
    if (chdir(dir.c_str()) != 0) std::_Exit(90);
    std::FILE* errors = std::freopen("errors.txt", "w", stderr);
    if (errors == nullptr) std::_Exit(90);
    alarm(secondsPerRun);
    run.setup.keys.assign(run.keys.begin(), run.keys.end());
    VirtualBackend backend(std::move(run.setup));
    Platform platform = makePlatform(backend);
    std::ostringstream trace;
    if (run.traced) platform.trace = &trace;
    auto game = std::make_unique<Game>(platform);
    runGame(*game);
    endProgram(platform, 0);
}

struct Outcome {
    int status = -1;  // exit status, or -1 when killed by a signal
    int signal = 0;
    std::string errors;
};

Outcome play(const fs::path& dir, Run& run) {
    std::cout.flush();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (child == 0) playInChild(dir, run);
    int raw = 0;
    waitpid(child, &raw, 0);
    Outcome outcome;
    if (WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) outcome.signal = WTERMSIG(raw);
    std::ifstream in(dir / "errors.txt");
    std::getline(in, outcome.errors, '\0');
    return outcome;
}

bool soundEnd(const Outcome& outcome) {
    if (outcome.status == 0 || outcome.status == 3) return outcome.errors.empty();
    if (outcome.status != 1) return false;
    const bool oneLine = outcome.errors.find('\n') == outcome.errors.size() - 1;
    return oneLine && outcome.errors.starts_with("hoofbeat: ");
}

ino_t inodeOf(const fs::path& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// What the data files hold before a run: what the last run left, nothing,
// good files, or good files damaged one way.
void prepareFiles(const fs::path& dir, Dice& dice, const Bytes& goodHorses, const Bytes& goodChampions) {
    static const std::vector<Damage> horseDamage = [] {
        std::vector<Damage> all = wholeFileDamage();
        for (Damage& d : horseFieldDamage()) all.push_back(std::move(d));
        return all;
    }();
    static const std::vector<Damage> championDamage = [] {
        std::vector<Damage> all = wholeFileDamage();
        for (Damage& d : championFieldDamage()) all.push_back(std::move(d));
        return all;
    }();
    const auto prepare = [&](const char* name, const Bytes& good, const std::vector<Damage>& damage) {
        const fs::path path = dir / name;
        switch (dice.below(5)) {
            case 0:
                break;  // as the last run left it
            case 1:
                fs::remove(path);
                break;
            case 2:
                writeBytes(path, good);
                break;
            default: {
                Bytes bytes = good;
                damage[static_cast<std::size_t>(dice.below(static_cast<int>(damage.size())))].apply(bytes, dice);
                // and a few bytes anywhere
                for (int flips = dice.below(4); flips > 0 && !bytes.empty(); --flips) {
                    bytes[static_cast<std::size_t>(dice.below(static_cast<int>(bytes.size())))] ^=
                        static_cast<unsigned char>(1 + dice.below(255));
                }
                writeBytes(path, bytes);
            }
        }
    };
    prepare("horses.dat", goodHorses, horseDamage);
    prepare("players.dat", goodChampions, championDamage);
}

Run randomRun(Dice& dice) {
    Run run;
    run.keys = dice.chance(15) ? dice.keys(200 + dice.below(3000))
                               : cardKeys(dice, dice.pick(std::vector<int>{0, 0, 2, 5, 20, 50}));
    run.setup.timeOfDay = dice.below(86400) + dice.below(1000) / 1000.0;
    if (dice.chance(30)) {
        for (int n = 1 + dice.below(4); n > 0; --n) run.setup.failingPrinterOps.insert(1 + dice.below(120));
    }
    run.traced = dice.chance(25);
    return run;
}

// A clean card, for the good files the damage starts from.
std::string cleanCardKeys() {
    Dice dice(7);
    return cardKeys(dice, 0);
}

}  // namespace
}  // namespace hoofbeat::test

int main(int argc, char** argv) {
    using namespace hoofbeat::test;
    const Options options = parseOptions(argc, argv);
    const fs::path dir = fs::temp_directory_path() / ("hoofbeat-fuzz-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "hoofbeat") << "program\n";

    Run clean{cleanCardKeys(), {}, false};
    const Outcome made = play(dir, clean);
    const Bytes goodHorses = readBytes(dir / "horses.dat");
    const Bytes goodChampions = readBytes(dir / "players.dat");
    if (made.status != 0 || goodHorses.size() != 6400 || goodChampions.size() != 520) {
        std::cerr << "hoofbeat_fuzz: the clean card did not end normally: " << made.errors << '\n';
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::map<int, long> statuses;
    long runs = 0, farewells = 0, winnersCircles = 0, faults = 0;
    while ((options.runs == 0 || runs < options.runs) && (options.seconds == 0 || elapsed() < options.seconds)) {
        Dice dice(options.seed * 1000003u + static_cast<unsigned>(runs));
        prepareFiles(dir, dice, goodHorses, goodChampions);
        Run run = randomRun(dice);
        const ino_t before = inodeOf(dir / "players.dat");
        const Bytes horsesBefore = readBytes(dir / "horses.dat");
        const Bytes championsBefore = readBytes(dir / "players.dat");
        const Outcome outcome = play(dir, run);
        ++runs;
        ++statuses[outcome.signal != 0 ? -outcome.signal : outcome.status];
        if (outcome.status == 0) ++farewells;
        if (inodeOf(dir / "players.dat") != before) ++winnersCircles;  // the champion file was replaced
        if (!soundEnd(outcome)) {
            ++faults;
            const fs::path kept = dir.string() + "-fault-" + std::to_string(runs);
            fs::create_directories(kept);
            writeBytes(kept / "keys", Bytes(run.keys.begin(), run.keys.end()));
            writeBytes(kept / "horses.dat", horsesBefore);
            writeBytes(kept / "players.dat", championsBefore);
            std::cerr << "hoofbeat_fuzz: run " << runs << " (seed " << options.seed << ") ended with status "
                      << outcome.status << ", signal " << outcome.signal << ", time " << run.setup.timeOfDay
                      << "; keys in " << kept << "\n"
                      << outcome.errors << '\n';
        }
    }
    fs::remove_all(dir);

    std::cout << "hoofbeat_fuzz: seed " << options.seed << ": " << runs << " runs in " << elapsed() << " s, "
              << farewells << " farewells, " << winnersCircles << " winner's circles, " << faults << " faults;";
    for (const auto& [status, count] : statuses) {
        std::cout << (status < 0 ? " signal " + std::to_string(-status) : " status " + std::to_string(status)) << ": "
                  << count;
    }
    std::cout << '\n';
    return faults == 0 ? 0 : 1;
}
