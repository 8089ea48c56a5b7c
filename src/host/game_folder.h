#pragma once
#include <filesystem>
#include <string>

namespace hoofbeat {

// Where the game keeps horses.dat, players.dat and printer.txt. A program
// that stands in an installed tree (its folder's ../share/applications holds
// hoofbeat.desktop, as `cmake --install` and the package put it) keeps them
// in the player's data folder, $XDG_DATA_HOME/hoofbeat or, without that
// variable (or with a relative one), ~/.local/share/hoofbeat. Anywhere else,
// the build folder included, they stay beside the program. Empty when the
// folder cannot be told (no HOME).
std::filesystem::path gameFolderFor(const std::filesystem::path& programFolder, const char* dataHome, const char* home);

// Makes the game folder the current one. An installed game's folder is made
// when missing, with the program file the game probes for at start-up.
// Empty on success; else why not, and the current folder stays (the game
// then asks for its folder).
std::string changeToGameFolder();

}  // namespace hoofbeat
