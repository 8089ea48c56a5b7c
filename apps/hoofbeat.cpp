// The game in a window: the SDL machine under the same game as hoofbeat-sim.
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "core/game.h"
#include "graphics/graphics.h"
#include "host/game_folder.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr const char* usage = "usage: hoofbeat [--help] [--version]";
constexpr int iconSize = 64;

// Answers an option that ends the program, refuses any other; returns when
// the game is to be played.
void takeOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help") {
            std::cout << usage << "\n\n"
                      << "HOOFBEAT, a horse-race betting game for one to ten players, in a window.\n"
                      << "  --help     show this and end\n"
                      << "  --version  show the version and end\n";
            std::exit(0);
        }
        if (option == "--version") {
            std::cout << "hoofbeat " << HOOFBEAT_VERSION << '\n';
            std::exit(0);
        }
        std::cerr << "hoofbeat: unknown option: " << option << '\n' << usage << '\n';
        std::exit(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    takeOptions(argc, argv);
    const std::string folderTrouble = hoofbeat::changeToGameFolder();
    if (!folderTrouble.empty()) std::cerr << "hoofbeat: " << folderTrouble << '\n';
    std::string error;
    std::unique_ptr<hoofbeat::SdlBackend> backend = hoofbeat::SdlBackend::open(error);
    if (!backend) hoofbeat::failStart("hoofbeat: cannot open a window: " + error);
    backend->setIcon(hoofbeat::horseIcon(iconSize), iconSize);
    hoofbeat::Platform platform = hoofbeat::makePlatform(*backend);
    auto game = std::make_unique<hoofbeat::Game>(platform);
    hoofbeat::runGame(*game);
    hoofbeat::endProgram(platform, 0);
}
