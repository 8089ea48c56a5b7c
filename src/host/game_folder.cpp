/*
 * Picks the folder the game keeps its files in and makes it the current one, so that later code
 * can open those files by bare name. The choice depends on whether the program stands in an
 * installed tree. The environment is read in one place and handed down as plain arguments, and a
 * failure comes back as a message.
 */
#include "host/game_folder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace hoofbeat {

namespace {

// For /usr/bin the test looks for /usr/share/applications/hoofbeat.desktop; a file that is missing
// or cannot be looked up counts as not installed, without an exception.
bool installed(const std::filesystem::path& programFolder) {
    std::error_code error;
    return std::filesystem::is_regular_file(programFolder.parent_path() / "share" / "applications" / "hoofbeat.desktop",
                                            error);
}

// The file the game looks for in its folder at start-up.
constexpr const char* probeFile = "hoofbeat";

}  // namespace

std::filesystem::path gameFolderFor(const std::filesystem::path& programFolder, const char* dataHome,
                                    const char* home) {
    if (!installed(programFolder)) return programFolder;
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "hoofbeat";
    if (home == nullptr || *home == '\0') return {};
    return std::filesystem::path(home) / ".local" / "share" / "hoofbeat";
}

std::string changeToGameFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    if (error || !program.has_parent_path()) return "cannot find the program's folder: " + error.message();
    const std::filesystem::path programFolder = program.parent_path();
    const std::filesystem::path folder =
        gameFolderFor(programFolder, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) return "no HOME folder to keep the game's files in";
    if (folder != programFolder) {
        std::filesystem::create_directories(folder, error);
        if (error) return "cannot make " + folder.string() + ": " + error.message();
        // The probe file is made empty and only when missing, since opening an existing one this
        // way would truncate it.
        if (!std::filesystem::exists(folder / probeFile, error)) std::ofstream(folder / probeFile).close();
    }
    std::filesystem::current_path(folder, error);
    if (error) return "cannot enter " + folder.string() + ": " + error.message();
    return {};
}

}  // namespace hoofbeat
