/*
 * Chooses between the program's own folder and the player's, prepares the latter if chosen, and
 * enters the result. Changing the current folder comes last, so an earlier failure leaves the
 * process where it was.
 */
#include "host/files/game_folder.h"

#include <fstream>
#include <system_error>

#include "host/files/system_folders.h"
#include "machine/program_file.h"
#include "machine/utf8_paths.h"

namespace hoofbeat {

namespace {

// For a program in /usr/bin this looks for /usr/share/applications/hoofbeat.desktop. A failed
// lookup counts as not installed, which keeps the files beside the program.
bool installed(const std::filesystem::path& programFolder) {
    std::error_code error;
    return std::filesystem::is_regular_file(programFolder.parent_path() / "share" / "applications" / "hoofbeat.desktop",
                                            error);
}

}  // namespace

std::filesystem::path gameFolderFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& playersFolder) {
    return installed(programFolder) ? playersFolder : programFolder;
}

std::string changeToGameFolder() {
    std::error_code error;
    const std::filesystem::path program = runningProgram(error);
    if (error || !program.has_parent_path()) return "cannot find the program's folder: " + error.message();
    const std::filesystem::path programFolder = program.parent_path();
    const std::filesystem::path folder = gameFolderFor(programFolder, playersFolder(environmentPath));
    if (folder.empty()) return "no folder of the player's to keep the game's files in";
    if (folder != programFolder) {
        std::filesystem::create_directories(folder, error);
        if (error) return "cannot make " + utf8Name(folder) + ": " + error.message();
        // Created empty, and only when absent, because opening an existing one this way would
        // truncate it.
        if (!std::filesystem::exists(folder / programFileName, error)) std::ofstream(folder / programFileName).close();
    }
    std::filesystem::current_path(folder, error);
    if (error) return "cannot enter " + utf8Name(folder) + ": " + error.message();
    return {};
}

}  // namespace hoofbeat
