// The game in a terminal: the terminal machine under the same game as
// hoofbeat-sim, with sound through an audio device when there is one. It
// keeps its files in the folder that holds it, as the window does. With
// --reader it writes the screen-reader transcript as plain lines instead of
// drawing the screen, to standard output (a terminal or not) or to the
// --transcript file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sdl_sound_device.h"
#include "backends/term/start_question.h"
#include "backends/term/term_backend.h"
#include "backends/term/terminal.h"
#include "game/core/game.h"
#include "host/files/game_folder.h"
#include "host/journal/game_journal.h"
#include "host/listening/transcript.h"
#include "host/paper/paper_printouts.h"
#include "host/party/party.h"
#include "host/start/start_options.h"

namespace {

// Sound libraries may report on standard error what they try while they
// look for a device; in a terminal that would land on the game's screen.
std::unique_ptr<hoofbeat::SoundDevice> openSoundQuietly(std::string& silentReason) {
    const int savedError = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (savedError >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    std::unique_ptr<hoofbeat::SoundDevice> device = hoofbeat::openSdlSoundDevice(silentReason);
    if (savedError >= 0) dup2(savedError, STDERR_FILENO);
    for (int fd : {savedError, nowhere})
        if (fd >= 0) close(fd);
    return device;
}

// What the printouts have to say, held while the game has the terminal.
std::vector<std::string> heldMessages;

void writeHeldMessages() {
    for (const std::string& message : heldMessages) std::cerr << message << '\n';
}

// The address and its code stand on the terminal before the game's screen
// opens, until the players have had time to scan it.
void showPartyAddress(hoofbeat::Party& party) {
    std::cout << "\033[97;40m";  // the code's light and dark, whatever the terminal's colours
    for (const std::string& line : party.panel()) std::cout << line << "\033[K\n";
    std::cout << "\033[0mPress Enter to start the game (Ctrl-P shows this again).\n" << std::flush;
    std::string line;
    std::getline(std::cin, line);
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
    std::string printQueue;
    options.add(hoofbeat::printToOption(printQueue));
    hoofbeat::PartyOptions partyOptions;
    hoofbeat::addPartyOptions(options, partyOptions);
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
    std::unique_ptr<hoofbeat::Party> party;
    if (partyOptions.on) {
        std::string partyError;
        party = hoofbeat::Party::open(partyOptions, partyError);
        if (!party) {
            journal.abandon();
            std::cerr << "hoofbeat-term: " << partyError << '\n';
            return 1;
        }
        showPartyAddress(*party);
        party->inbox().setWake(hoofbeat::Terminal::wake);
        setup.party = &party->inbox();
        setup.partyPanel = [&party] { return party->panel(); };
        setup.releasePlayer = [&party](int player) { party->room().release(player); };
    }
    std::unique_ptr<hoofbeat::SoundDevice> device;
    std::string silentReason;
    if (!noSound) device = openSoundQuietly(silentReason);
    if (!silentReason.empty())
        std::cerr << "hoofbeat-term: no sound device (" << silentReason << "); the game plays silent\n";
    if (const char* speed = std::getenv("HOOFBEAT_CLOCK_SPEED"); speed != nullptr && device == nullptr)
        setup.clockSpeed = std::clamp(std::atof(speed), 1.0, 100.0);
    setup.sound = device.get();
    std::string error;
    const bool reader = setup.plainLines;
    // On the game's screen a message would be lost: it waits until the terminal is the shell's again.
    std::function<void(const std::string&)> tell = [](const std::string& message) { std::cerr << message << '\n'; };
    if (!reader) {
        std::atexit(writeHeldMessages);
        tell = [](const std::string& message) { heldMessages.push_back(message); };
    }
    hoofbeat::PaperSettings paper = hoofbeat::paperSettings("hoofbeat-term", printQueue, std::move(tell));
    if (!hoofbeat::Terminal::open(error, !reader)) {
        journal.abandon();
        std::cerr << "hoofbeat-term: " << error << '\n';
        return 1;
    }
    hoofbeat::TermBackend backend(std::move(setup));
    hoofbeat::PrintingBackend printing(backend, hoofbeat::onPaper(std::move(paper)));
    hoofbeat::Platform platform = hoofbeat::makePlatform(journal.machineOver(printing));
    platform.program = "hoofbeat-term";
    journal.attach(platform);
    // The terminal keeps its output modes, so each line end starts a new line.
    hoofbeat::Transcript transcript(transcriptFile ? transcriptOut : std::cout);
    if (reader || transcriptFile) platform.listener = &transcript;
    if (party) platform.listener = &party->listenerOver(platform.listener);
    auto game = std::make_unique<hoofbeat::Game>(platform);
    hoofbeat::runGame(*game);
    journal.complete();
    hoofbeat::endProgram(platform, 0);
}
