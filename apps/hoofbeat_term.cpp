// The game in a terminal: the terminal machine under the same game as
// hoofbeat-sim, with sound through an audio device when there is one. It
// keeps its files in the folder that holds it, as the window does. With
// --reader it writes the screen-reader transcript as plain lines instead of
// drawing the screen, to standard output (a terminal or not) or to the
// --transcript file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "backends/sdl/sdl_sound_device.h"
#include "backends/term/start_question.h"
#include "backends/term/term_backend.h"
#include "backends/term/terminal.h"
#include "game/core/game.h"
#include "host/files/game_folder.h"
#include "host/journal/game_journal.h"
#include "host/listening/transcript.h"
#include "host/start/start_options.h"

namespace {

// Sound libraries may report on standard error what they try while they
// look for a device; in a terminal that would land on the game's screen.
std::unique_ptr<hoofbeat::SoundDevice> openSoundQuietly() {
    const int savedError = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (savedError >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    std::unique_ptr<hoofbeat::SoundDevice> device = hoofbeat::openSdlSoundDevice();
    if (savedError >= 0) dup2(savedError, STDERR_FILENO);
    for (int fd : {savedError, nowhere})
        if (fd >= 0) close(fd);
    return device;
}

}  // namespace

int main(int argc, char** argv) {
    hoofbeat::TermSetup setup;
    bool noSound = false;
    hoofbeat::StartOptions options("hoofbeat-term");
    options.addHelpAndVersion("HOOFBEAT, a horse-race betting game for one to ten players, in a terminal.",
                              HOOFBEAT_VERSION);
    options.addTimeAndDate();
    options.addSwitch("--no-sound", "silence, with the terminal's bell for the beep", noSound);
    options.addSwitch("--reader", "plain lines for a screen reader in place of the screen", setup.plainLines);
    std::optional<std::string> transcriptFile;
    options.add({"--transcript", hoofbeat::OptionValue::Always, "FILE", "write the screen-reader transcript to FILE",
                 [&](const std::optional<std::string>& file) {
                     transcriptFile = *file;
                     return std::optional<std::string>();
                 }});
    options.addJournals("Ctrl-C stops it");
    options.readOrEnd(argc, argv);
    const hoofbeat::GameStart& start = options.start();
    setup.timeOfDay = start.timeOfDay;
    setup.date = start.date;
    // Opened before the game's folder is entered: a name is the player's, from where they are.
    std::ofstream transcriptOut;
    if (transcriptFile) {
        transcriptOut.open(*transcriptFile, std::ios::binary | std::ios::trunc);
        if (!transcriptOut) options.refuse("cannot write --transcript file: " + *transcriptFile);
    }

    const std::string folderTrouble = hoofbeat::changeToGameFolder();
    if (!folderTrouble.empty()) std::cerr << "hoofbeat-term: " << folderTrouble << '\n';
    hoofbeat::GameJournal journal("hoofbeat-term", start.journal, start.journalFile, hoofbeat::askOnTerminal);
    if (const std::optional<std::string> report = journal.prepare()) {
        std::cerr << *report << '\n';
        return 1;
    }
    std::unique_ptr<hoofbeat::SoundDevice> device;
    if (!noSound) device = openSoundQuietly();
    setup.sound = device.get();
    std::string error;
    const bool reader = setup.plainLines;
    if (!hoofbeat::Terminal::open(error, !reader)) {
        journal.abandon();
        std::cerr << "hoofbeat-term: " << error << '\n';
        return 1;
    }
    hoofbeat::TermBackend backend(std::move(setup));
    hoofbeat::Platform platform = hoofbeat::makePlatform(journal.machineOver(backend));
    journal.attach(platform);
    // The terminal keeps its output modes, so each line end starts a new line.
    hoofbeat::Transcript transcript(transcriptFile ? transcriptOut : std::cout);
    if (reader || transcriptFile) platform.listener = &transcript;
    auto game = std::make_unique<hoofbeat::Game>(platform);
    hoofbeat::runGame(*game);
    journal.complete();
    hoofbeat::endProgram(platform, 0);
}
