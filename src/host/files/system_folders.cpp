/*
 * Finds the running program through Linux's /proc and the player's data folder through environment
 * variables.
 */
#include "host/files/system_folders.h"

#include <cstdlib>

namespace hoofbeat {

std::filesystem::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::filesystem::path() : std::filesystem::path(value);
}

std::filesystem::path runningProgram(std::error_code& error) {
    return std::filesystem::canonical("/proc/self/exe", error);
}

std::filesystem::path playersFolder(const Environment& environment) {
    const std::filesystem::path dataHome = environment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over like an unset one; HOME=/home/p then gives
    // /home/p/.local/share/hoofbeat.
    if (dataHome.is_absolute()) return dataHome / "hoofbeat";
    const std::filesystem::path home = environment("HOME");
    if (home.empty()) return {};
    return home / ".local" / "share" / "hoofbeat";
}

}  // namespace hoofbeat
