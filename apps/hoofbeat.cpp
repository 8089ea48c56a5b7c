// The game in a window: the SDL machine under the same game as hoofbeat-sim.
// It keeps its files, and the journal of its games, in the game's folder.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "backends/sdl/sdl_backend.h"
#include "backends/sdl/spoken_transcript.h"
#include "backends/sdl/start_dialog.h"
#include "game/core/game.h"
#include "game/graphics/graphics.h"
#include "host/files/game_folder.h"
#include "host/journal/game_journal.h"
#include "host/start/start_options.h"

namespace {

constexpr int iconSize = 64;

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
    StartOptions options("hoofbeat");
    options.addHelpAndVersion("HOOFBEAT, a horse-race betting game for one to ten players, in a window.",
                              HOOFBEAT_VERSION);
    bool speak = false;
    options.addSwitch("--speak",
                      "say the game through the desktop's speech service (also HOOFBEAT_SPEAK=1); F2 says the last "
                      "line again, F3 the question",
                      speak);
    options.addJournals("Escape stops it");
    options.readOrEnd(argc, argv);
    // The player who always listens sets it once in the desktop's environment.
    const char* speakSetting = std::getenv("HOOFBEAT_SPEAK");
    speak = speak || (speakSetting != nullptr && std::string(speakSetting) == "1");
    const GameStart& start = options.start();
    const std::string folderTrouble = changeToGameFolder();
    if (!folderTrouble.empty()) std::cerr << "hoofbeat: " << folderTrouble << '\n';
    GameJournal journal("hoofbeat", start.journal, start.journalFile, askAboutUnfinished);
    if (const std::optional<std::string> report = journal.prepare()) failStart(*report);
    std::string error;
    std::unique_ptr<SdlBackend> window = SdlBackend::open(error);
    if (!window) {
        journal.abandon();
        failStart("hoofbeat: cannot open a window: " + error);
    }
    window->setIcon(horseIcon(iconSize), iconSize);
    if (start.journal == JournalStart::Replay) window->endOnEscape();
    Platform platform = makePlatform(journal.machineOver(*window));
    journal.attach(platform);
    std::unique_ptr<SpokenTranscript> voice;
    if (speak) {
        voice = std::make_unique<SpokenTranscript>();
        platform.listener = &voice->listener();
        window->speakThrough(*voice);
    }
    auto game = std::make_unique<Game>(platform);
    runGame(*game);
    journal.complete();
    endProgram(platform, 0);
}
