/*
 * Loads the horses and players files of a folder into memory and writes them back; a missing file
 * and an empty optional stand for each other both ways. ScratchFolder uses the same writer to fill
 * a temporary folder, makes that the current folder, and removes it when destroyed. Failures
 * return false or nullopt, with the reason in problem.
 */
#include "host/data_files.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace hoofbeat {

namespace {

constexpr const char* horsesName = "horses.dat";
constexpr const char* playersName = "players.dat";

// An empty file gives an engaged empty string, which stays distinct from the reset optional of a
// missing one.
bool readOne(const std::filesystem::path& file, std::optional<std::string>& bytes, std::string& problem) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Tested before error, which can be set as well when the file does not exist.
    if (status.type() == std::filesystem::file_type::not_found) {
        bytes.reset();
        return true;
    }
    // Only a regular file is opened: fopen on a FIFO would wait for a writer.
    std::FILE* in = error || !std::filesystem::is_regular_file(status) ? nullptr : std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        problem = file.filename().string() + ": " + (error ? error.message() : "cannot read it");
        return false;
    }
    bytes.emplace();
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes->append(chunk, got);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) problem = file.filename().string() + ": cannot read it";
    return !failed;
}

bool writeOne(const std::filesystem::path& file, const std::optional<std::string>& bytes, std::string& problem) {
    std::error_code error;
    if (!bytes) {
        // Removing a file that is already absent sets no error, so that counts as success.
        std::filesystem::remove(file, error);
    } else {
        // The bytes go to a neighbour such as horses.dat.new, then a rename puts it in place, so a
        // write that fails midway leaves the old file whole.
        std::filesystem::path temporary = file;
        temporary += ".new";
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        // Closing flushes what is still buffered, so the check below catches a late failure too.
        out.close();
        if (!out) {
            problem = file.filename().string() + ": cannot write: " + std::strerror(errno);
            std::filesystem::remove(temporary, error);
            return false;
        }
        std::filesystem::rename(temporary, file, error);
    }
    if (error) problem = file.filename().string() + ": " + error.message();
    return !error;
}

}  // namespace

std::optional<DataFiles> readDataFiles(const std::filesystem::path& folder, std::string& problem) {
    DataFiles files;
    if (!readOne(folder / horsesName, files.horses, problem) || !readOne(folder / playersName, files.players, problem))
        return std::nullopt;
    return files;
}

bool writeDataFiles(const std::filesystem::path& folder, const DataFiles& files, std::string& problem) {
    return writeOne(folder / horsesName, files.horses, problem) &&
           writeOne(folder / playersName, files.players, problem);
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // Steps out first, since a system may refuse to remove the current folder.
    std::filesystem::current_path(path_.parent_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
}

bool ScratchFolder::enter(const DataFiles& files, std::string& problem) {
    std::error_code error;
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "hoofbeat-replay-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
        problem = "cannot make a scratch folder: " + (error ? error.message() : std::strerror(errno));
        return false;
    }
    // Set before the steps that can fail, so the destructor cleans up after them too.
    path_ = pattern;
    std::ofstream(path_ / "hoofbeat") << "the game's own files are elsewhere\n";
    if (!writeDataFiles(path_, files, problem)) return false;
    std::filesystem::current_path(path_, error);
    if (error) problem = "cannot enter the scratch folder: " + error.message();
    return !error;
}

}  // namespace hoofbeat
