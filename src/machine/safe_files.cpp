/*
 * Reads, writes, appends to and replaces files through POSIX descriptors, handing failures back as
 * a flag, a closed handle or a short text. Opening goes in three steps: the kind of file is
 * checked by name, the file is opened without waiting, and the descriptor is checked again. A
 * whole replacement goes through a temporary file in the target's own folder, which is written,
 * synced and given its mode before a rename puts it in place. Most texts come from errno, so they
 * have to be made before a later system call can change it.
 */
#include "machine/safe_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "machine/temp_names.h"

namespace hoofbeat {

namespace {

// Asked only once a regular file has been ruled out, so the last line takes whatever kind is left.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The slash stays on the folder, so folder plus name gives the path back: "data/a.dat" splits
    // into "data/" and "a.dat". A bare name gives an empty folder, which callers turn into "."
    // where the system needs a name.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) { return path.substr(folderOf(path).size()); }

// The mode a file made with the usual open() would get.
mode_t usualNewFileMode() {
    // The mask can only be read by setting it, so it is set to 0 and put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this gives 0644.
    return 0666 & ~mask;
}

// A rename is only durable once the folder that holds the name is synced.
// Some file systems cannot sync a folder; that is no failure of the write.
bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // EINVAL is the answer for a folder that does not support syncing, and counts as synced.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

}  // namespace

// O_EXCL never follows a link; mkostemps makes the file for its owner only.
FileHandle makeTempFile(const std::string& folder, std::string& path) {
    std::string pattern = folder + std::string(tempPrefix) + std::string(tempLetters, 'X') + std::string(tempSuffix);
    // mkostemps writes the chosen letters over the X's, so the pattern must be a writable buffer
    // and holds the real name afterwards. The suffix length tells it where the X's end.
    const int fd = mkostemps(pattern.data(), static_cast<int>(tempSuffix.size()), O_CLOEXEC);
    path = pattern;
    return FileHandle(fd);
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool FileHandle::close() {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    // Forgotten even when closing failed: a second close could hit another file that has been
    // given the same number since.
    fd_ = -1;
    return closed;
}

// pread leaves the descriptor's own position alone. Asking for 8 bytes at offset 6 of a 10-byte
// file gets 4, then 0 at the end, and returns 4.
long readAt(int fd, std::span<unsigned char> bytes, std::size_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // A failure discards the count of what earlier passes read.
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

// A short write is followed by another, which then says why it failed.
bool writeAt(int fd, std::span<const unsigned char> bytes, std::size_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of nothing sets no errno, so one is supplied for systemReason to put into
            // words.
            if (written == 0) errno = ENOSPC;
            return false;
        }
        // Span and offset move together: if 60 of 100 bytes go out at offset 50, the other 40
        // follow at offset 110.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        offset += static_cast<std::size_t>(written);
    }
    return true;
}

std::string systemReason() { return std::error_code(errno, std::generic_category()).message(); }

std::string notRegularReason(const std::string& path) {
    struct stat status {};
    // stat follows links, so a link is judged by what it ends at. When stat fails the answer is
    // empty, and the caller's open then finds the reason.
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return {};
    return kindOf(status.st_mode);
}

OpenedFile openRegularFile(const std::string& path, bool forWriting) {
    OpenedFile opened;
    // A FIFO or device is never opened at all; the check after the open
    // covers a file swapped in between.
    opened.reason = notRegularReason(path);
    if (!opened.reason.empty()) return opened;
    const int access = forWriting ? O_RDWR : O_RDONLY;
    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the name since the check, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    FileHandle file(::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen()) {
        opened.missing = errno == ENOENT;
        // EISDIR comes from opening a folder for writing, and gets the same words as the check by
        // name.
        opened.reason = errno == EISDIR ? kindOf(S_IFDIR) : systemReason();
        return opened;
    }
    struct stat status {};
    // Asks about the file that was opened, whatever the name leads to by now.
    if (::fstat(file.fd(), &status) != 0) {
        opened.reason = systemReason();
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        opened.reason = kindOf(status.st_mode);
        return opened;
    }
    ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);
    // Handed over only after the last check. On the earlier returns the local handle closes the
    // descriptor and opened.file stays closed.
    opened.file = std::move(file);
    return opened;
}

std::string appendToFile(const std::string& path, std::string_view bytes) {
    std::string reason = notRegularReason(path);
    if (!reason.empty()) return reason;
    constexpr int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FileHandle file(::open(path.c_str(), flags));
    // Only a name that holds nothing gets a new file: O_EXCL does not make
    // one where a link points, which could be anywhere.
    if (!file.isOpen() && errno == ENOENT) file = FileHandle(::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666));
    // EEXIST can only come from the second open: the first found nothing behind the name, yet the
    // name is taken.
    if (!file.isOpen()) return errno == EEXIST ? "is a link to a file that is not there" : systemReason();
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0) return systemReason();
    if (!S_ISREG(status.st_mode)) return kindOf(status.st_mode);
    // O_APPEND puts each write at the current end, so the rest of a short write needs no offset.
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.fd(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written == 0 ? "no room left" : systemReason();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (!file.close()) return systemReason();
    return {};
}

std::string replaceFileWhole(const std::string& path, std::span<const unsigned char> bytes) {
    std::string target = path;
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        // A link that leads somewhere keeps leading there; a dangling one is replaced.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    // Reuses status, now for the resolved target. For a dangling link the target is still the
    // link's own path and stat gives ENOENT, so it counts as new and the rename replaces the link
    // itself.
    const bool hadOld = ::stat(target.c_str(), &status) == 0;
    if (!hadOld && errno != ENOENT) return systemReason();
    if (hadOld && !S_ISREG(status.st_mode)) return kindOf(status.st_mode);

    // Taken from the target, not from path, because rename cannot cross file systems and a link
    // may lead to another one.
    const std::string folder = folderOf(target);
    std::string tempPath;
    FileHandle temp = makeTempFile(folder, tempPath);
    if (!temp.isOpen()) return "cannot make a new file in " + (folder.empty() ? "." : folder) + ": " + systemReason();
    const auto failed = [&](std::string_view what) {
        // The text is made first, since closing and removing may change errno.
        std::string reason = std::string(what) + " " + nameOf(tempPath) + ": " + systemReason();
        temp.close();
        removeFile(tempPath);
        return reason;
    };
    if (!writeAt(temp.fd(), bytes, 0)) return failed("cannot write");
    // Synced before the rename, or a crash could leave the new name on content that never reached
    // the disk.
    if (::fsync(temp.fd()) != 0) return failed("cannot sync");
    // The owner can only be given back by a process that may; the mode always.
    if (hadOld && (status.st_uid != ::geteuid() || status.st_gid != ::getegid())) {
        // Done before the mode is set, because a change of owner can clear the set-user-ID and
        // set-group-ID bits. A refusal is accepted.
        [[maybe_unused]] const int kept = ::fchown(temp.fd(), status.st_uid, status.st_gid);
    }
    if (::fchmod(temp.fd(), hadOld ? status.st_mode & 07777 : usualNewFileMode()) != 0)
        return failed("cannot set the mode of");
    if (!temp.close()) return failed("cannot close");
    // rename swaps the name in one step, so a reader opening it finds either the old file or the
    // new one.
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        std::string reason = "cannot replace it: " + systemReason();
        removeFile(tempPath);
        return reason;
    }
    if (!syncFolder(folder)) return "cannot sync the folder: " + systemReason();
    return {};
}

// Looks at modes and owners without opening anything. Mode 0444 has no bit of 0222 and counts as
// read-only; 0644 keeps 0200 and passes.
std::string notReplaceableReason(const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return {};
    // The mode says what the player meant, whoever may write the file anyway.
    if ((file.st_mode & 0222) == 0) return "is read-only, so the game leaves it as it is";
    const std::string folder = folderOf(path);
    struct stat holder {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &holder) != 0) return {};
    const uid_t me = ::geteuid();
    // In a sticky folder, such as one with mode 1777, only the file's owner, the folder's owner or
    // root may rename over a file.
    if ((holder.st_mode & S_ISVTX) != 0 && me != 0 && file.st_uid != me && holder.st_uid != me)
        return "cannot be replaced: it is another user's file in a folder where only its owner may replace it";
    return {};
}

// Fails with EEXIST if anything has the name, even a dangling link. The system takes the umask off
// 0666.
FileHandle createNewFile(const std::string& path) {
    return FileHandle(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

bool syncFile(int fd) { return ::fdatasync(fd) == 0; }

std::string makeScratchFolder(std::string_view prefix, std::string& problem) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / prefix).string() + "XXXXXX";
    // error is tested first, so mkdtemp never runs on a pattern built without a temporary folder.
    // It fills in the X's in place and makes the folder for its owner only.
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
        problem = "cannot make a scratch folder: " + (error ? error.message() : std::strerror(errno));
        return {};
    }
    return pattern;
}

// POSIX streams never change line ends.
void standardStreamsAsBytes() {}

void removeLeftoverTempFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTempName(entry->d_name)) continue;
        struct stat status {};
        // Looks at the entry itself, so a link with a matching name is seen as a link and left
        // alone. Going through the open folder keeps the check and the removal in the same one.
        if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace hoofbeat
