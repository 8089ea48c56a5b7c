// SDL belongs to the windowed machine alone: the game and its other
// programs must build without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat {
namespace {

// Files under src/ and apps/ of root, outside src/backends/sdl/, that include an SDL header.
std::vector<std::string> sdlIncludesOutsideItsFolder(const std::filesystem::path& root) {
    // Only blanks may stand before the #, so an include behind // does not match. The name need
    // only begin with SDL, which takes in SDL2/SDL.h and SDL_audio.h.
    const std::regex sdlInclude(R"(^\s*#\s*include\s*[<"]SDL)");
    const std::filesystem::path allowed = root / "src" / "backends" / "sdl";
    std::vector<std::string> found;
    for (const char* top : {"src", "apps"}) {
        if (!std::filesystem::is_directory(root / top)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            // Compared by path components, not as text: sdl/audio/mixer.h gives audio/mixer.h and
            // is skipped, while sdl_glue.h gives ../sdl_glue.h and is read.
            const auto relative = entry.path().lexically_relative(allowed);
            if (!relative.empty() && *relative.begin() != "..") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                if (std::regex_search(line, sdlInclude)) {
                    found.push_back(entry.path().lexically_relative(root).generic_string() + ":" +
                                    std::to_string(number));
                }
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(SdlIncludeRule, OnlyTheSdlMachineIncludesSdl) {
    EXPECT_EQ(sdlIncludesOutsideItsFolder(HOOFBEAT_SOURCE_DIR), std::vector<std::string>{});
}

// A made-up tree shows that the scan does find offenders, so an empty list for the real sources
// means something.
TEST(SdlIncludeRule, FindsEveryFormOfTheIncludeOutsideTheFolder) {
    test::ScratchDir tree;
    auto write = [&tree](const std::string& file, const std::string& text) {
        std::filesystem::create_directories((tree.path / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the scan reads it.
        std::ofstream(tree.path / file) << text;
    };
    write("src/backends/sdl/window.cpp", "#include <SDL.h>\n");
    write("src/backends/sdl/audio/mixer.h", "#include \"SDL_audio.h\"\n");
    write("src/game/ui/screen.cpp", "// no SDL here\n#include <string>\n  #  include <SDL2/SDL.h>\n");
    write("src/backends/sdl_glue.h", "#include\"SDL_events.h\"\n");
    write("apps/hoofbeat.cpp", "#include <memory>\n#include <SDL_main.h>\n");
    write("tests/sdl/window_test.cpp", "#include <SDL.h>\n");  // tests are not the game
    write("src/game/core/notes.md", "// #include <SDL.h> in a comment\n");
    // Three of the seven files are reported; notes.md is read as well, since no file is left out
    // by its extension, but its include is in a comment.
    EXPECT_EQ(
        sdlIncludesOutsideItsFolder(tree.path),
        (std::vector<std::string>{"apps/hoofbeat.cpp:2", "src/backends/sdl_glue.h:1", "src/game/ui/screen.cpp:3"}));
}

}  // namespace
}  // namespace hoofbeat
