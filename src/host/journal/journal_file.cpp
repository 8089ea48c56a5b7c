#include "host/journal/journal_file.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

#include "machine/safe_files.h"
#include "machine/utf8_paths.h"

namespace hoofbeat {

namespace {

constexpr std::size_t keyLineRoom = 32;       // "key 86399.999 6e 9f3a01bc", with room to spare
constexpr std::size_t otherLinesRoom = 4096;  // time, display, dates, printer failures, written files, end

}  // namespace

std::size_t largestJournalBytes(const DataFiles& startFiles) {
    return journalHeader(startFiles, "12-31-2099").size() + otherLinesRoom + largestCardKeys * keyLineRoom;
}

std::optional<std::string> journalRoomProblem(std::string_view name, const DataFiles& startFiles) {
    const std::filesystem::path path = utf8Path(name);
    const std::string folder = path.has_parent_path() ? utf8Name(path.parent_path()) + "/" : std::string();
    const std::size_t room = largestJournalBytes(startFiles);
    const std::string failure = checkFolderWritable(folder, room);
    if (failure.empty()) return std::nullopt;
    return std::string(name) + ": no room for the journal of a long card (" + std::to_string(room / 1024) + " KB): " + failure;
}

JournalFile::JournalFile(std::filesystem::path path, bool durable) : path_(std::move(path)), durable_(durable) {}

JournalFile::~JournalFile() {
    if (file_ != nullptr) std::fclose(file_);
}

void JournalFile::add(std::string_view lines) {
    if (failed_) return;
    if (!begun_) {
        kept_ += lines;
    } else if (!write(lines)) {
        fail(std::strerror(errno));
    }
}

void JournalFile::begin(bool setAsideOld) {
    if (begun_ || failed_) return;
    begun_ = true;
    // Written whole beside its name first, so a journal there is only ever
    // replaced by a complete one.
    std::filesystem::path fresh = path_;
    fresh += ".new";
    // Made anew, never written through whatever stands under that name, and
    // open so that it can be renamed to its name below.
    std::error_code ignored;
    std::filesystem::remove(fresh, ignored);
    FileHandle made = createNewFile(utf8Name(fresh));
    if (made.isOpen()) file_ = fdopen(made.fd(), "wb");
    if (file_ != nullptr) made.release();
    if (file_ == nullptr || !write(kept_)) return fail(std::strerror(errno));
    kept_.clear();
    std::error_code error;
    if (setAsideOld && std::filesystem::exists(path_, error)) {
        std::filesystem::path old = path_;
        old += ".1";
        std::filesystem::rename(path_, old, error);
    }
    if (!error) std::filesystem::rename(fresh, path_, error);
    if (error) return fail(error.message());
}

bool JournalFile::write(std::string_view lines) {
    if (std::fwrite(lines.data(), 1, lines.size(), file_) != lines.size() || std::fflush(file_) != 0) return false;
    return !durable_ || syncFile(fileno(file_));
}

void JournalFile::fail(const std::string& why) {
    failed_ = true;
    kept_.clear();
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    std::cerr << "hoofbeat: " << utf8Name(path_.filename()) << ": cannot write: " << why
              << "; the game goes on without a journal\n";
}

}  // namespace hoofbeat
