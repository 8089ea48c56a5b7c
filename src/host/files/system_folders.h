#pragma once
// What the system says about folders: where the running program is and
// where a player's own files belong. system_folders.cpp is the POSIX form,
// system_folders_windows.cpp the Windows one.
#include <filesystem>
#include <functional>
#include <system_error>

namespace hoofbeat {

// A variable of the environment as a path; empty when it is not set.
using Environment = std::function<std::filesystem::path(const char* name)>;

// The program's environment.
std::filesystem::path environmentPath(const char* name);

// The running program's own file.
std::filesystem::path runningProgram(std::error_code& error);

// Where an installed game keeps the player's files: $XDG_DATA_HOME/hoofbeat
// or, without that variable (or with a relative one), ~/.local/share/hoofbeat;
// on Windows %LOCALAPPDATA%\HOOFBEAT. Empty when it cannot be told.
std::filesystem::path playersFolder(const Environment& environment);

}  // namespace hoofbeat
