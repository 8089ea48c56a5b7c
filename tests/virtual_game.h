#pragma once
// Test support: a game on the virtual platform in this process, and whole
// runs of hoofbeat-sim in a scratch folder.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backends/virtual/virtual_backend.h"
#include "game/core/game.h"
#include "json.h"

namespace hoofbeat::test {

// A Game whose platform reads the given keys and records a trace.
struct VirtualGame {
    explicit VirtualGame(const std::string& keys = {}, VirtualMachineSetup setup = {});
    VirtualBackend backend;
    Platform platform;
    std::ostringstream traceText;
    std::unique_ptr<Game> game;

    std::vector<Json> trace() const;  // the events so far
    std::string row(int row) const;   // one text row, 80 characters
};

// Events of one kind, in order.
std::vector<Json> eventsOf(const std::vector<Json>& trace, const std::string& ev);

// The whole of a file, as text or as bytes; empty when it cannot be read.
std::string fileText(const std::filesystem::path& path);
std::vector<unsigned char> fileBytes(const std::filesystem::path& path);

// A folder of its own under the system's temporary folder, removed at the end.
struct ScratchDir {
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path path;
    void addProgramFile() const;  // the file the start-up probe looks for
};

// The events of a JSON Lines trace, one a line.
std::vector<Json> parseLines(std::istream& in);

// From now on this process cannot make a file grow past the given size, as on
// a full disk (for a death test's child).
void limitFileSize(std::size_t bytes);

// The names of the files in dir, sorted.
std::vector<std::string> filesIn(const std::filesystem::path& dir);

// A card that always pays: two players back every horse to win in its one
// race, and the champion list is viewed.
std::string payingCardKeys();

struct SimRun {
    int status = -1;
    std::vector<Json> trace;
    std::string errors;  // what the runner wrote to standard error
};

// Runs hoofbeat-sim in dir with keys typed ahead and extra options; a run
// still going after a minute is killed. runAs goes before the program (for
// example to run it as another user).
SimRun runSim(const std::filesystem::path& dir, const std::string& keys, const std::vector<std::string>& options = {},
              const std::string& runAs = "");

}  // namespace hoofbeat::test
