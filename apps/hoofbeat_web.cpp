// The game in a browser page: the web machine under the same game as
// hoofbeat-sim. The page starts it in the game's folder, which the browser keeps.
#include <sys/stat.h>

#include <memory>

#include "core/game.h"
#include "host/transcript.h"
#include "platform/web/page_transcript.h"
#include "platform/web/web_backend.h"

int main() {
    // Emscripten's C library starts with a file creation mask of 0777, which
    // would make every new file unreadable; a page has no other users.
    ::umask(022);
    hoofbeat::WebBackend backend;
    hoofbeat::Platform platform = hoofbeat::makePlatform(backend);
    // The page reads the game to a screen reader from its live region.
    hoofbeat::PageTranscriptBuffer readerBuffer;
    std::ostream readerStream(&readerBuffer);
    hoofbeat::Transcript transcript(readerStream);
    platform.listener = &transcript;
    auto game = std::make_unique<hoofbeat::Game>(platform);
    hoofbeat::runGame(*game);
    hoofbeat::endProgram(platform, 0);
}
