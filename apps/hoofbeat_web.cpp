// The game in a browser page: the web machine under the same game as
// hoofbeat-sim. The page starts it in the game's folder, which the browser
// keeps with the journal of its games; "--resume" takes up an unfinished one.
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/web/page_transcript.h"
#include "backends/web/web_backend.h"
#include "backends/web/web_printouts.h"
#include "game/core/game.h"
#include "host/journal/game_journal.h"
#include "host/listening/transcript.h"
#include "host/printouts/printing_backend.h"

int main(int argc, char** argv) {
    using namespace hoofbeat;
    // Emscripten's C library starts with a file creation mask of 0777, which
    // would make every new file unreadable; a page has no other users.
    ::umask(022);
    const bool resume = argc > 1 && std::string_view(argv[1]) == "--resume";
    WebBackend backend;
    GameJournal journal("hoofbeat", resume ? JournalStart::Resume : JournalStart::NewGame, "");
    if (const std::optional<std::string> report = journal.prepare()) {
        backend.reportFailure(*report);
        std::exit(1);
    }
    // The browser prints the pages: each printout is kept for the page to show.
    PrintingBackend printing(backend, keepForPage);
    Platform platform = makePlatform(journal.machineOver(printing));
    journal.attach(platform);
    // The page reads the game to a screen reader from its live region.
    PageTranscriptBuffer readerBuffer;
    std::ostream readerStream(&readerBuffer);
    Transcript transcript(readerStream);
    platform.listener = &transcript;
    backend.askFrom(transcript);
    auto game = std::make_unique<Game>(platform);
    runGame(*game);
    journal.complete();
    endProgram(platform, 0);
}
