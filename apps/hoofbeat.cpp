// The game in a window: the SDL machine under the same game as hoofbeat-sim.
// It keeps its files, and the journal of its games, in the game's folder.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/parent_console.h"
#include "backends/sdl/sdl_backend.h"
#include "backends/sdl/spoken_transcript.h"
#include "backends/sdl/start_dialog.h"
#include "backends/sdl/window_party.h"
#include "game/core/game.h"
#include "game/graphics/graphics.h"
#include "host/files/game_folder.h"
#include "host/journal/game_journal.h"
#include "host/paper/paper_printouts.h"
#include "host/start/start_options.h"

namespace {

constexpr int iconSize = 64;

// The desktop's icon as the window takes it: the white horse in its black
// outline, the rest transparent.
std::vector<std::uint32_t> windowIcon() {
    const std::vector<hoofbeat::IconPixel> icon = hoofbeat::outlinedHorseIcon(iconSize);
    std::vector<std::uint32_t> argb(icon.size());
    std::transform(icon.begin(), icon.end(), argb.begin(), [](hoofbeat::IconPixel pixel) {
        return pixel == hoofbeat::IconPixel::Figure    ? 0xFFFFFFFFu
               : pixel == hoofbeat::IconPixel::Outline ? 0xFF000000u
                                                       : 0x00000000u;
    });
    return argb;
}

// The question over an unfinished game, in a dialog; where none can be
// shown the game does not start, so the unfinished one is never put aside.
hoofbeat::StartAnswer askAboutUnfinished(const hoofbeat::UnfinishedGames& unfinished) {
    if (const std::optional<hoofbeat::StartAnswer> answer = hoofbeat::askInDialog(unfinished)) return *answer;
    // The answer the dialog would take, named as the environment gives it: plain --resume would take up
    // journal.hbj, where the unfinished game may be a kept one.
    std::cerr << "hoofbeat: the last game did not end and no dialog can ask what to do with it: "
              << hoofbeat::startAnswerVariable << "=resume takes it up again from " << unfinished.journals.front()
              << "; " << hoofbeat::startAnswerVariable << "=new starts a new game\n";
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace hoofbeat;
    reachParentConsole();
    StartOptions options("hoofbeat");
    options.addHelpAndVersion("HOOFBEAT, a horse-race betting game for one to ten players, in a window.",
                              HOOFBEAT_VERSION);
    bool speak = false;
    options.addSwitch("--speak",
                      "say the game through the desktop's speech service (also HOOFBEAT_SPEAK=1); F2 says the last "
                      "line again, F3 the question",
                      speak);
    options.addJournals("Escape stops it");
    std::string printQueue;
    options.add(printToOption(printQueue));
    WindowPartyHolder party = addWindowParty(options);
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
    window->setIcon(windowIcon(), iconSize);
    if (!startWindowParty(*party, *window, error)) {
        journal.abandon();
        failStart("hoofbeat: " + error);
    }
    if (start.journal == JournalStart::Replay) window->endOnEscape();
    PrintingBackend printing(*window, onPaper(paperSettings("hoofbeat", printQueue, [](const std::string& message) {
        std::cerr << message << '\n';
    })));
    Platform platform = makePlatform(journal.machineOver(printing));
    journal.attach(platform);
    std::unique_ptr<SpokenTranscript> voice;
    if (speak) {
        voice = std::make_unique<SpokenTranscript>();
        platform.listener = &voice->listener();
        window->speakThrough(*voice);
    }
    platform.listener = windowPartyListener(*party, platform.listener);
    auto game = std::make_unique<Game>(platform);
    runGame(*game);
    journal.complete();
    endProgram(platform, 0);
}
