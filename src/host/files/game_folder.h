#pragma once
// host/files: where the game's files live, one game at a time in a folder, and the printer's file.
#include <filesystem>
#include <string>

namespace hoofbeat {

// Where the game keeps horses.dat, players.dat and printer.txt. A program
// that stands in an installed tree (its folder's ../share/applications holds
// hoofbeat.desktop, as `cmake --install`, the package and the Windows
// installer put it) keeps them in the player's folder (`playersFolder` in
// host/system_folders.h). Anywhere else, the build folder included, they stay
// beside the program. Empty when the player's folder cannot be told.
std::filesystem::path gameFolderFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& playersFolder);

// Makes the game folder the current one. An installed game's folder is made
// when missing, with the program file the game probes for at start-up.
// Empty on success; else why not, and the current folder stays (the game
// then asks for its folder).
std::string changeToGameFolder();

}  // namespace hoofbeat
