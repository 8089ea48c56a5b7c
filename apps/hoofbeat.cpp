// The game in a window: the SDL machine under the same game as hoofbeat-sim.
// It keeps its files, and the journal of its games, in the game's folder.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/sdl/sdl_backend.h"
#include "backends/sdl/start_dialog.h"
#include "core/game.h"
#include "graphics/graphics.h"
#include "host/game_folder.h"
#include "host/game_journal.h"

namespace {

constexpr const char* usage = "usage: hoofbeat [--help] [--version] [--resume [FILE] | --replay FILE]";
constexpr int iconSize = 64;

struct StartOptions {
    hoofbeat::JournalStart start = hoofbeat::JournalStart::NewGame;
    std::string journal;  // as named, from the folder the player is in
};

[[noreturn]] void refuse(std::string_view why) {
    std::cerr << "hoofbeat: " << why << '\n' << usage << '\n';
    std::exit(2);
}

// Answers an option that ends the program, refuses a wrong one; returns how
// the game is to start.
StartOptions takeOptions(int argc, char** argv) {
    StartOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help") {
            std::cout << usage << "\n\n"
                      << "HOOFBEAT, a horse-race betting game for one to ten players, in a window.\n"
                      << "  --help           show this and end\n"
                      << "  --version        show the version and end\n"
                      << "  --resume [FILE]  take up the unfinished game of a journal (journal.hbj)\n"
                      << "  --replay FILE    play a journal back; Escape stops it\n";
            std::exit(0);
        }
        if (option == "--version") {
            std::cout << "hoofbeat " << HOOFBEAT_VERSION << '\n';
            std::exit(0);
        }
        if (option != "--resume" && option != "--replay") refuse("unknown option: " + std::string(option));
        if (options.start != hoofbeat::JournalStart::NewGame) refuse("one of --resume and --replay");
        options.start = option == "--resume" ? hoofbeat::JournalStart::Resume : hoofbeat::JournalStart::Replay;
        if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
            options.journal = std::filesystem::absolute(argv[++i]).string();
        } else if (options.start == hoofbeat::JournalStart::Replay) {
            refuse("--replay needs a journal");
        }
    }
    return options;
}

// The question over an unfinished game, in a dialog; where none can be
// shown the game does not start, so the unfinished one is never put aside.
hoofbeat::StartAnswer askAboutUnfinished(const std::string& journal) {
    if (const std::optional<hoofbeat::StartAnswer> answer = hoofbeat::askInDialog(journal)) return *answer;
    std::cerr << "hoofbeat: the last game did not end and no dialog can ask what to do with it: hoofbeat --resume "
                 "takes it up again from "
              << journal << "; " << hoofbeat::startAnswerVariable << "=new starts a new game\n";
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace hoofbeat;
    const StartOptions options = takeOptions(argc, argv);
    const std::string folderTrouble = changeToGameFolder();
    if (!folderTrouble.empty()) std::cerr << "hoofbeat: " << folderTrouble << '\n';
    GameJournal journal("hoofbeat", options.start, options.journal, askAboutUnfinished);
    if (const std::optional<std::string> report = journal.prepare()) failStart(*report);
    std::string error;
    std::unique_ptr<SdlBackend> window = SdlBackend::open(error);
    if (!window) {
        journal.abandon();
        failStart("hoofbeat: cannot open a window: " + error);
    }
    window->setIcon(horseIcon(iconSize), iconSize);
    if (options.start == JournalStart::Replay) window->endOnEscape();
    Platform platform = makePlatform(journal.machineOver(*window));
    journal.attach(platform);
    auto game = std::make_unique<Game>(platform);
    runGame(*game);
    journal.complete();
    endProgram(platform, 0);
}
