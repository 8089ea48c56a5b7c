#include "host/journal/journal_file.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

#include "host/journal/kept_journals.h"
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
    return std::string(name) + ": no room for the journal of a long card (" + std::to_string(room / 1024) +
           " KB): " + failure;
}

JournalFile::JournalFile(std::filesystem::path path, bool durable, std::string program)
    : path_(std::move(path)), durable_(durable), program_(std::move(program)) {}

JournalFile::~JournalFile() {
    if (file_ != nullptr) std::fclose(file_);
}

void JournalFile::add(std::string_view lines) {
    if (failed_) return;
    if (!begun_) {
        kept_ += lines;
    } else if (!write(lines)) {
        const int error = errno;
        markStopped(error == ENOSPC || error == EFBIG);
        fail(std::strerror(error), true);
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
    stopLineAt_ = kept_.find(stopLine(std::nullopt));
    if (file_ == nullptr || !write(kept_)) return fail(std::strerror(errno), false);
    kept_.clear();
    std::error_code error;
    std::string problem;
    if (setAsideOld && std::filesystem::exists(path_, error) && !setJournalAside(utf8Name(path_), problem))
        return fail(problem, false);
    std::filesystem::rename(fresh, path_, error);
    if (error) return fail(error.message(), false);
}

bool JournalFile::write(std::string_view lines) {
    if (std::fwrite(lines.data(), 1, lines.size(), file_) != lines.size() || std::fflush(file_) != 0) return false;
    if (durable_ && !syncFile(fileno(file_))) return false;
    bytesWritten_ += lines.size();
    for (std::size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
        if (lines.substr(at, 4) == "key ") ++keysWritten_;
        if (lines.find('\n', at) == std::string_view::npos) break;
    }
    return true;
}

void JournalFile::markStopped(bool diskFull) {
    // What the stream still holds of the failed line is dropped with it.
    std::fclose(file_);
    file_ = nullptr;
    if (stopLineAt_ == std::string::npos) return;
    // The line half written goes, and the stop line is written over its own
    // bytes, so neither needs room the disk no longer has.
    std::error_code ignored;
    std::filesystem::resize_file(path_, bytesWritten_, ignored);
    const OpenedFile again = openRegularFile(utf8Name(path_), true);
    if (!again.file.isOpen()) return;
    const std::string line = stopLine(JournalStop{keysWritten_, diskFull});
    if (writeAt(again.file.fd(), {reinterpret_cast<const unsigned char*>(line.data()), line.size()}, stopLineAt_) &&
        durable_)
        syncFile(again.file.fd());
}

void JournalFile::fail(const std::string& why, bool midCard) {
    failed_ = true;
    kept_.clear();
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    std::cerr << program_ << ": " << utf8Name(path_.filename()) << ": cannot write: " << why;
    if (midCard)
        std::cerr << "; the game goes on without its journal after key " << keysWritten_
                  << ", so from here a crash loses the card: it can no longer be resumed\n";
    else
        std::cerr << "; the game goes on without a journal\n";
}

}  // namespace hoofbeat
