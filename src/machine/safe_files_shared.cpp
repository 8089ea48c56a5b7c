// What the POSIX and Windows forms of safe_files share.
#include <vector>

#include "machine/safe_files.h"
#include "machine/temp_names.h"

namespace hoofbeat {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Moving a handle onto itself would otherwise close the descriptor it is meant to keep.
    if (this != &other) {
        close();
        fd_ = other.release();
    }
    return *this;
}

FileHandle::~FileHandle() { close(); }

// Gives the descriptor up without closing it, so just one handle owns it after a move.
int FileHandle::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool isTempName(std::string_view name) {
    // The exact length makes the middle part exactly tempLetters long and keeps prefix and suffix
    // from overlapping.
    if (name.size() != tempPrefix.size() + tempLetters + tempSuffix.size()) return false;
    if (!name.starts_with(tempPrefix) || !name.ends_with(tempSuffix)) return false;
    for (char ch : name.substr(tempPrefix.size(), tempLetters)) {
        const bool letterOrDigit = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (!letterOrDigit) return false;
    }
    return true;
}

std::string checkFolderWritable(const std::string& folder, std::size_t room) {
    std::string tempPath;
    FileHandle temp = makeTempFile(folder, tempPath);
    if (!temp.isOpen()) return systemReason();
    // Real bytes are written, so a full disk shows up as well as a folder that refuses new files.
    const std::vector<unsigned char> bytes(room, 0);
    std::string reason = writeAt(temp.fd(), bytes, 0) ? std::string() : systemReason();
    temp.close();
    if (!removeFile(tempPath) && reason.empty()) reason = systemReason();
    return reason;
}

}  // namespace hoofbeat
