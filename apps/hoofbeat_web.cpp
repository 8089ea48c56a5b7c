// The game in a browser page: the web machine under the same game as
// hoofbeat-sim. The page starts it in the game's folder, which the browser keeps.
#include <memory>

#include "core/game.h"
#include "platform/web/web_backend.h"

int main() {
    hoofbeat::WebBackend backend;
    hoofbeat::Platform platform = hoofbeat::makePlatform(backend);
    auto game = std::make_unique<hoofbeat::Game>(platform);
    hoofbeat::runGame(*game);
    hoofbeat::endProgram(platform, 0);
}
