#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "host/journal/journal.h"

namespace hoofbeat {

// A regular file's bytes (a link is followed, a FIFO or a device never
// waited on); nothing with an empty problem when it is missing, nothing and
// why when it cannot be read.
inline constexpr std::size_t maxDataFileBytes = 64u << 20;
std::optional<std::string> wholeRegularFile(const std::string& path, std::string& problem);

// The game's two data files in a folder, whole; nothing and why when one of
// them is there but cannot be read.
std::optional<DataFiles> readDataFiles(const std::filesystem::path& folder, std::string& problem);

// Makes the folder's data files these ones: each written whole beside its
// name and renamed over it, or removed where it is missing. False and why
// when one could not be.
bool writeDataFiles(const std::filesystem::path& folder, const DataFiles& files, std::string& problem);

// A folder of its own under the system's temporary folder, holding the
// program file the game looks for and the given data files, made the
// current folder; removed again when the object ends (at std::exit too, for
// an object of static storage).
class ScratchFolder {
public:
    ScratchFolder() = default;
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool enter(const DataFiles& files, std::string& problem);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace hoofbeat
