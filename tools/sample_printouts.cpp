// Plays a card on the virtual machine, at full speed, from the keys given
// and the time of day of its seed, and keeps its printouts in printouts/ of
// the current folder as the game's programs do (scripts/printout-picture.sh
// draws the README's page from one):
//   sample_printouts KEYS SECONDS
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "backends/virtual/virtual_backend.h"
#include "game/core/game.h"
#include "host/paper/paper_printouts.h"

int main(int argc, char** argv) {
    using namespace hoofbeat;
    if (argc != 3) {
        std::cerr << "usage: sample_printouts KEYS SECONDS\n";
        return 2;
    }
    const std::string keys = argv[1];
    VirtualMachineSetup setup;
    setup.keys.assign(keys.begin(), keys.end());
    setup.timeOfDay = std::atof(argv[2]);
    VirtualBackend machine(setup);
    PrintingBackend printing(machine, onPaper(paperSettings("sample_printouts", "", [](const std::string& message) {
                                 std::cerr << message << '\n';
                             })));
    Platform platform = makePlatform(printing);
    auto game = std::make_unique<Game>(platform);
    runGame(*game);
    endProgram(platform, 0);
}
