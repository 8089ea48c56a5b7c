/*
 * Moves the game's two data files between disk and memory whole, and builds the scratch folder a
 * replay runs in. A missing file is a value here, not an error: reading gives an empty optional
 * and writing one removes the file, so a set that was read can be put back, absences included.
 * Both directions handle horses.dat before players.dat.
 */
#include "host/journal/data_files.h"

#include <fstream>
#include <span>
#include <system_error>

#include "machine/program_file.h"
#include "machine/safe_files.h"
#include "machine/utf8_paths.h"

namespace hoofbeat {

namespace {

constexpr const char* horsesName = "horses.dat";
constexpr const char* playersName = "players.dat";

// Missing and unreadable both come back as nothing, so the empty problem tells them apart: missing
// is success with bytes reset, unreadable is false with the file's name put before the reason.
bool readOne(const std::filesystem::path& file, std::optional<std::string>& bytes, std::string& problem) {
    const std::optional<std::string> read = wholeRegularFile(utf8Name(file), problem);
    if (!read && problem.empty()) {
        bytes.reset();
        return true;
    }
    if (!read) problem = utf8Name(file.filename()) + ": " + problem;
    bytes = read;
    return read.has_value();
}

bool writeOne(const std::filesystem::path& file, const std::optional<std::string>& bytes, std::string& problem) {
    std::error_code error;
    if (!bytes) {
        std::filesystem::remove(file, error);
        problem = error ? utf8Name(file.filename()) + ": " + error.message() : "";
    } else {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
        problem = replaceFileWhole(utf8Name(file), std::span(data, bytes->size()));
        if (!problem.empty()) problem = utf8Name(file.filename()) + ": " + problem;
    }
    return problem.empty();
}

}  // namespace

std::optional<std::string> wholeRegularFile(const std::string& path, std::string& problem) {
    problem.clear();
    OpenedFile opened = openRegularFile(path, false);
    if (opened.missing) return std::nullopt;
    if (!opened.file.isOpen()) {
        problem = opened.reason;
        return std::nullopt;
    }
    std::string bytes;
    unsigned char chunk[65536];
    for (long got; (got = readAt(opened.file.fd(), chunk, bytes.size())) != 0;) {
        // Each read starts at the count of bytes held so far; the cap keeps a file that goes on
        // growing from filling memory.
        if (got < 0 || bytes.size() > maxDataFileBytes) {
            problem = got < 0 ? systemReason() : "it is far too large";
            return std::nullopt;
        }
        bytes.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(got));
    }
    return bytes;
}

std::optional<DataFiles> readDataFiles(const std::filesystem::path& folder, std::string& problem) {
    DataFiles files;
    if (!readOne(folder / horsesName, files.horses, problem) || !readOne(folder / playersName, files.players, problem))
        return std::nullopt;
    return files;
}

bool writeDataFiles(const std::filesystem::path& folder, const DataFiles& files, std::string& problem) {
    // A failure on horses.dat leaves players.dat untouched, but one on players.dat comes after
    // horses.dat was replaced, so false can mean that half the set is new.
    return writeOne(folder / horsesName, files.horses, problem) &&
           writeOne(folder / playersName, files.players, problem);
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // The process steps out first: Windows will not remove a folder that is a running program's
    // current one.
    std::filesystem::current_path(path_.parent_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
}

bool ScratchFolder::enter(const DataFiles& files, std::string& problem) {
    const std::string made = makeScratchFolder("hoofbeat-replay-", problem);
    if (made.empty()) return false;
    // Set before the steps that can fail, so that the destructor also clears away a half-filled
    // folder.
    path_ = utf8Path(made);
    std::ofstream(path_ / programFileName) << "the game's own files are elsewhere\n";
    if (!writeDataFiles(path_, files, problem)) return false;
    std::error_code error;
    std::filesystem::current_path(path_, error);
    if (error) problem = "cannot enter the scratch folder: " + error.message();
    return !error;
}

}  // namespace hoofbeat
