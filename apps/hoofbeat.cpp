// The game in a window: the SDL machine under the same game as hoofbeat-sim.
// It keeps its files, and the journal of its games, in the folder that holds it.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/game.h"
#include "host/data_files.h"
#include "host/game_folder.h"
#include "host/journal.h"
#include "host/journalling_backend.h"
#include "host/replaying_backend.h"
#include "host/resuming_backend.h"
#include "platform/sdl/sdl_backend.h"

namespace {

using namespace hoofbeat;

constexpr const char* usage =
    "usage: hoofbeat               a new game\n"
    "       hoofbeat --resume [FILE]  the unfinished game of a journal (journal.hbj) taken up again\n"
    "       hoofbeat --replay FILE    a journal played back; Escape stops it";

enum class Start { NewGame, Resume, Replay };

std::unique_ptr<SdlBackend> openWindow() {
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::open(error);
    if (!backend) failStart("hoofbeat: cannot open the window: " + error);
    return backend;
}

// Runs the game on the machine to its end; a journal is marked complete.
[[noreturn]] void play(Platform& platform, JournallingBackend* journalling) {
    auto game = std::make_unique<Game>(platform);
    runGame(*game);
    if (journalling != nullptr) journalling->complete();
    endProgram(platform, 0);
}

// A journal to resume or replay; a one-line report and status 1 when it cannot be.
Journal journalFrom(const std::string& file, const std::string& purpose) {
    JournalReading reading = readJournalFile(file);
    if (!reading.journal) failStart("hoofbeat: cannot " + purpose + " " + file + ": " + reading.problem);
    if (reading.lastLineCut) std::cerr << "hoofbeat: " << file << ": its last line was cut short and is left out\n";
    return std::move(*reading.journal);
}

[[noreturn]] void newGame() {
    const std::string journalFile(journalFileName);
    if (const std::optional<std::string> notice = journalLeftNotice(journalFile)) std::cerr << *notice << '\n';
    std::string problem;
    const std::optional<DataFiles> startFiles = readDataFiles(".", problem);
    if (!startFiles) std::cerr << "hoofbeat: the game goes on without a journal: " << problem << '\n';
    std::unique_ptr<SdlBackend> window = openWindow();
    JournalFile journal(journalFile, true);
    std::optional<JournallingBackend> journalling;
    Backend* machine = window.get();
    if (startFiles) machine = &journalling.emplace(*window, journal, *startFiles, true);
    Platform platform = makePlatform(*machine);
    play(platform, journalling ? &*journalling : nullptr);
}

[[noreturn]] void resume(const std::string& file) {
    const Journal journal = journalFrom(file, "resume");
    if (journal.complete) failStart("hoofbeat: cannot resume " + file + ": its game has ended");
    std::string problem;
    const std::optional<DataFiles> before = readDataFiles(".", problem);
    if (!before || !writeDataFiles(".", journal.startFiles, problem))
        failStart("hoofbeat: cannot resume " + file + ": " + problem);
    std::string error;
    std::unique_ptr<SdlBackend> window = SdlBackend::open(error);
    if (!window) {
        writeDataFiles(".", *before, problem);
        failStart("hoofbeat: cannot open the window: " + error);
    }
    // The resumed game goes on in the game's own journal; a journal of
    // another game there is set aside.
    const std::string journalFile(journalFileName);
    std::error_code same;
    const bool setAside = !std::filesystem::equivalent(file, journalFile, same);
    JournalFile out(journalFile, true);
    Platform* platform = nullptr;
    auto mismatch = [&](const std::string& why) {
        std::string ignored;
        writeDataFiles(".", *before, ignored);
        failProgram(*platform, file, why);
    };
    ResumingBackend resuming(journal, *window, mismatch, [&](double) { out.begin(setAside); });
    JournallingBackend journalling(resuming, out, journal.startFiles, false);
    Platform machine = makePlatform(journalling);
    platform = &machine;
    play(machine, &journalling);
}

[[noreturn]] void replay(const std::string& file) {
    const Journal journal = journalFrom(file, "replay");
    // The replay keeps its files in a folder of its own, never the player's.
    static ScratchFolder scratch;
    std::string problem;
    if (!scratch.enter(journal.startFiles, problem)) failStart("hoofbeat: cannot replay " + file + ": " + problem);
    std::unique_ptr<SdlBackend> window = openWindow();
    window->endOnEscape();
    Platform* platform = nullptr;
    ReplayingBackend replaying(journal, *window, [&](const std::string& why) { failProgram(*platform, file, why); });
    Platform machine = makePlatform(replaying);
    platform = &machine;
    play(machine, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Start start = Start::NewGame;
    std::string file;
    if (!args.empty() && args[0] == "--resume" && args.size() <= 2) {
        start = Start::Resume;
        if (args.size() == 2) file = std::filesystem::absolute(args[1]).string();
    } else if (!args.empty() && args[0] == "--replay" && args.size() == 2) {
        start = Start::Replay;
        file = std::filesystem::absolute(args[1]).string();
    } else if (!args.empty()) {
        std::cerr << usage << '\n';
        return 2;
    }
    changeToProgramFolder();
    if (file.empty()) file = std::string(journalFileName);
    switch (start) {
        case Start::NewGame:
            newGame();
        case Start::Resume:
            resume(file);
        case Start::Replay:
            replay(file);
    }
}
