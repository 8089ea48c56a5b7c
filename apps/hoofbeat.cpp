// The game in a window: the SDL machine under the same game as hoofbeat-sim.
// It keeps its files, and the journal of its games, in the folder that holds it.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game.h"
#include "host/game_folder.h"
#include "host/game_journal.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr const char* usage =
    "usage: hoofbeat               a new game\n"
    "       hoofbeat --resume [FILE]  the unfinished game of a journal (journal.hbj) taken up again\n"
    "       hoofbeat --replay FILE    a journal played back; Escape stops it";

}  // namespace

int main(int argc, char** argv) {
    using namespace hoofbeat;
    const std::vector<std::string> args(argv + 1, argv + argc);
    JournalStart start = JournalStart::NewGame;
    std::string file;
    if (!args.empty() && args[0] == "--resume" && args.size() <= 2) {
        start = JournalStart::Resume;
        if (args.size() == 2) file = std::filesystem::absolute(args[1]).string();
    } else if (!args.empty() && args[0] == "--replay" && args.size() == 2) {
        start = JournalStart::Replay;
        file = std::filesystem::absolute(args[1]).string();
    } else if (!args.empty()) {
        std::cerr << usage << '\n';
        return 2;
    }

    changeToProgramFolder();
    GameJournal journal("hoofbeat", start, file);
    if (const std::optional<std::string> report = journal.prepare()) failStart(*report);
    std::string error;
    std::unique_ptr<SdlBackend> window = SdlBackend::open(error);
    if (!window) {
        journal.abandon();
        failStart("hoofbeat: cannot open the window: " + error);
    }
    if (start == JournalStart::Replay) window->endOnEscape();
    Platform platform = makePlatform(journal.machineOver(*window));
    journal.attach(platform);
    auto game = std::make_unique<Game>(platform);
    runGame(*game);
    journal.complete();
    endProgram(platform, 0);
}
