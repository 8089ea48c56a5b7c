// The game in a terminal: the terminal machine under the same game as
// hoofbeat-sim, with sound through an audio device when there is one. It
// keeps its files in the folder that holds it, as the window does. With
// --reader it writes the screen-reader transcript as plain lines instead of
// drawing the screen.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "backends/sdl/sdl_sound_device.h"
#include "backends/term/start_question.h"
#include "backends/term/term_backend.h"
#include "backends/term/terminal.h"
#include "core/game.h"
#include "host/game_folder.h"
#include "host/game_journal.h"
#include "host/transcript.h"
#include "start_options.h"

namespace {

constexpr const char* usage =
    "usage: hoofbeat-term [--time S] [--date MM-DD-YYYY] [--no-sound] [--reader] [--resume [FILE] | --replay FILE]";

[[noreturn]] void badOptions(const std::string& why) {
    std::cerr << "hoofbeat-term: " << why << '\n' << usage << '\n';
    std::exit(2);
}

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
    bool sound = true;
    hoofbeat::JournalStart start = hoofbeat::JournalStart::NewGame;
    std::string journalFile;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--no-sound") {
            sound = false;
            continue;
        }
        if (option == "--resume" || option == "--replay") {
            if (start != hoofbeat::JournalStart::NewGame) badOptions("one of --resume and --replay");
            start = option == "--resume" ? hoofbeat::JournalStart::Resume : hoofbeat::JournalStart::Replay;
            // The journal named is where the player is, not in the game's folder.
            if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
                journalFile = std::filesystem::absolute(argv[++i]).string();
            } else if (start == hoofbeat::JournalStart::Replay) {
                badOptions("missing value for --replay");
            }
            continue;
        }
        if (option == "--reader") {
            setup.plainLines = true;
            continue;
        }
        if (option != "--time" && option != "--date") badOptions("unknown option " + option);
        if (i + 1 >= argc) badOptions("missing value for " + option);
        const std::string value = argv[++i];
        if (option == "--time") {
            setup.timeOfDay = hoofbeat::timeOfDayOption(value);
            if (!setup.timeOfDay) badOptions("bad --time: " + value);
        } else {
            if (!hoofbeat::isDateOption(value)) badOptions("bad --date: " + value);
            setup.date = value;
        }
    }
    if (start != hoofbeat::JournalStart::NewGame && (setup.timeOfDay || setup.date))
        badOptions("the time of day and the date come from the journal");

    const std::string folderTrouble = hoofbeat::changeToGameFolder();
    if (!folderTrouble.empty()) std::cerr << "hoofbeat-term: " << folderTrouble << '\n';
    hoofbeat::GameJournal journal("hoofbeat-term", start, journalFile, hoofbeat::askOnTerminal);
    if (const std::optional<std::string> report = journal.prepare()) {
        std::cerr << *report << '\n';
        return 1;
    }
    std::unique_ptr<hoofbeat::SoundDevice> device;
    if (sound) device = openSoundQuietly();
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
    hoofbeat::Transcript transcript(std::cout);
    if (reader) platform.listener = &transcript;
    auto game = std::make_unique<hoofbeat::Game>(platform);
    hoofbeat::runGame(*game);
    journal.complete();
    hoofbeat::endProgram(platform, 0);
}
