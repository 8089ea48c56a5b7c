// A whole card played in this process on the virtual machine: ten races,
// ten players typing ten bets each at every race, the champions viewed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/virtual/virtual_backend.h"
#include "game/core/game.h"

namespace {

namespace fs = std::filesystem;

// The keys of bench/whole-card-keys.sh, so that the benchmark plays the very
// card that bench/time-sim.sh times.
std::vector<unsigned char> wholeCardKeys() {
    const std::string command = "bash '" HOOFBEAT_SOURCE_DIR "/bench/whole-card-keys.sh' 10 10";
    std::FILE* script = popen(command.c_str(), "r");
    if (script == nullptr) throw std::runtime_error("cannot run " + command);
    std::vector<unsigned char> keys;
    for (int ch = std::fgetc(script); ch != EOF; ch = std::fgetc(script))
        keys.push_back(static_cast<unsigned char>(ch));
    if (pclose(script) != 0 || keys.empty()) throw std::runtime_error("no keys from " + command);
    return keys;
}

// The game keeps its files in the current folder: a scratch folder holding the
// program file the start-up probe looks for, with no data files at the start
// of each card.
class ScratchFolder {
public:
    ScratchFolder() : path_(fs::temp_directory_path() / ("hoofbeat-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
        std::ofstream(path_ / "hoofbeat").put('\n');
        fs::current_path(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::current_path(path_.parent_path(), ignored);
        fs::remove_all(path_, ignored);
    }
    void removeDataFiles() const {
        fs::remove(path_ / "horses.dat");
        fs::remove(path_ / "players.dat");
    }

private:
    fs::path path_;
};

// Plays one card; the status is what hoofbeat-sim would exit with (runGame
// returns only when the card has ended normally).
void playCard(const std::vector<unsigned char>& keys, std::ostream* trace) {
    hoofbeat::VirtualMachineSetup setup;
    setup.keys = keys;
    hoofbeat::VirtualBackend backend(std::move(setup));
    hoofbeat::Platform platform = hoofbeat::makePlatform(backend);
    platform.trace = trace;
    auto game = std::make_unique<hoofbeat::Game>(platform);
    hoofbeat::runGame(*game);
    benchmark::DoNotOptimize(backend.printed().size());
}

void wholeCard(benchmark::State& state, bool traced) {
    static const std::vector<unsigned char> keys = wholeCardKeys();
    static const ScratchFolder folder;
    std::ostringstream trace;
    for (auto _ : state) {
        state.PauseTiming();
        folder.removeDataFiles();
        trace.str({});
        state.ResumeTiming();
        playCard(keys, traced ? &trace : nullptr);
    }
    if (traced) state.counters["trace_bytes"] = static_cast<double>(trace.str().size());
}

void BM_WholeCardNoTrace(benchmark::State& state) { wholeCard(state, false); }
void BM_WholeCardTraced(benchmark::State& state) { wholeCard(state, true); }

BENCHMARK(BM_WholeCardNoTrace)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeCardTraced)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
