// The game in a window: the SDL machine under the same game as hoofbeat-sim.
// It takes no options and keeps its files in the folder that holds it.
#include <memory>
#include <string>

#include "core/game.h"
#include "host/game_folder.h"
#include "platform/sdl/sdl_backend.h"

int main() {
    hoofbeat::changeToProgramFolder();
    std::string error;
    std::unique_ptr<hoofbeat::SdlBackend> backend = hoofbeat::SdlBackend::open(error);
    if (!backend) hoofbeat::failStart("hoofbeat: cannot open the window: " + error);
    hoofbeat::Platform platform = hoofbeat::makePlatform(*backend);
    auto game = std::make_unique<hoofbeat::Game>(platform);
    hoofbeat::runGame(*game);
    hoofbeat::endProgram(platform, 0);
}
