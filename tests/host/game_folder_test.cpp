/*
 * Pins down which folder the game keeps its files in: the one that holds the program, or the
 * player's data folder when the program sits in an installed tree. The first test builds both
 * layouts in a scratch folder and feeds playersFolder a made-up environment, so the real one plays
 * no part. The second works on the test process itself and has to put its current folder back.
 */
#include "host/files/game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/files/system_folders.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

TEST(GameFolder, BesideTheProgramUnlessItIsInstalledThenInThePlayersDataFolder) {
    test::ScratchDir dir;
    const std::filesystem::path build = dir.path / "build";
    const std::filesystem::path games = dir.path / "usr" / "games";
    std::filesystem::create_directories(build);
    std::filesystem::create_directories(games);
    std::filesystem::create_directories(dir.path / "usr" / "share" / "applications");
    // Seen from usr/games this file lies at ../share/applications; seen from build there is no
    // such file.
    std::ofstream(dir.path / "usr" / "share" / "applications" / "hoofbeat.desktop") << "[Desktop Entry]\n";
    struct Case {
        std::filesystem::path program;
        const char* dataHome;
        const char* home;
        std::filesystem::path folder;
    };
    const Case cases[] = {
        {build, "/data", "/home/ann", build},
        {build, nullptr, nullptr, build},
        {games, "/data", "/home/ann", "/data/hoofbeat"},
        {games, nullptr, "/home/ann", "/home/ann/.local/share/hoofbeat"},
        {games, "relative/data", "/home/ann", "/home/ann/.local/share/hoofbeat"},  // not a usable XDG folder
        {games, nullptr, nullptr, ""},
        {games, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.string() + " " + (c.dataHome ? c.dataHome : "-") + " " + (c.home ? c.home : "-"));
        // An unset variable becomes an empty path, so a missing HOME and an empty one look alike
        // to playersFolder, and the last two cases expect the same empty result.
        const Environment environment = [&c](const char* name) {
            const char* value = std::string_view(name) == "XDG_DATA_HOME" ? c.dataHome
                                : std::string_view(name) == "HOME"        ? c.home
                                                                          : nullptr;
            return value == nullptr ? std::filesystem::path() : std::filesystem::path(value);
        };
        EXPECT_EQ(gameFolderFor(c.program, playersFolder(environment)), c.folder);
    }
}

TEST(GameFolder, TheGameRunsInTheFolderThatHoldsItWhenNotInstalled) {
    const std::filesystem::path before = std::filesystem::current_path();
    test::ScratchDir dir;
    // Starting from the scratch folder, the test cannot pass merely because it was already run
    // beside the program.
    std::filesystem::current_path(dir.path);
    const std::string trouble = changeToGameFolder();
    const std::filesystem::path now = std::filesystem::current_path();
    // The current folder belongs to the whole process: it goes back before the checks, and before
    // dir is destroyed while still in use.
    std::filesystem::current_path(before);
    EXPECT_EQ(trouble, "");
    EXPECT_EQ(now, std::filesystem::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace hoofbeat
