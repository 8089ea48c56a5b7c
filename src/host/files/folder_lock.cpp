#include "host/files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace hoofbeat {

// An open descriptor of the folder, with flock's lock on it.
struct FolderLock::Held {
    int fd;
    ~Held() { ::close(fd); }
};

FolderLock::FolderLock() = default;
FolderLock::~FolderLock() = default;

std::optional<std::string> FolderLock::take() {
    // The folder itself is locked, so nothing is left in it.
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        held_.reset(new Held{fd});
        return std::nullopt;
    }
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK) return std::nullopt;
    std::error_code ignored;
    return std::filesystem::current_path(ignored).string() +
           ": another game is playing in this folder; one game at a time can play there";
}

}  // namespace hoofbeat
