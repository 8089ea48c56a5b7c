// The Windows form of safe_files.cpp. Paths are UTF-8 and reach the system
// through its wide-character calls; descriptors are the C library's, over
// the system's handles.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "machine/safe_files.h"
#include "machine/temp_names.h"
#include "machine/utf8_paths.h"
#include "machine/wide_text.h"

namespace hoofbeat {

namespace {

// No capitals, since Windows file names usually ignore case and two names differing only in case
// would collide. isTempName accepts all of these characters.
constexpr std::string_view tempAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int tempAttempts = 100;

// For codes from GetLastError. systemReason reads errno instead, and the two sets of numbers must
// not be mixed.
std::string windowsReason(DWORD code) {
    return std::error_code(static_cast<int>(code), std::system_category()).message();
}

// The kind is a field of several bits, so it is masked out and compared whole, not tested bit by
// bit.
std::string kindOf(unsigned short mode) {
    if ((mode & _S_IFMT) == _S_IFDIR) return "is a folder, not a file";
    if ((mode & _S_IFMT) == _S_IFIFO) return "is a FIFO, not a file";
    if ((mode & _S_IFMT) == _S_IFCHR) return "is a device, not a file";
    return "is not a regular file";
}

// Either separator ends a folder on Windows.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) { return path.substr(folderOf(path).size()); }

// A descriptor over a handle made with CreateFileW; errno is set on failure.
FileHandle descriptorOf(HANDLE handle, int flags) {
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // CreateFileW reports through GetLastError, while the callers look at errno. EEXIST makes
        // makeTempFile try another name and ENOENT sets OpenedFile's missing flag. A code not
        // listed, such as a sharing violation, becomes EACCES.
        errno = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS      ? EEXIST
                : code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ENOENT
                : code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL    ? ENOSPC
                                                                               : EACCES;
        return FileHandle();
    }
    // On success the descriptor owns the handle, and closing the one closes the other. _O_BINARY
    // keeps line ends as they are.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    // Without a descriptor nothing else would close the handle.
    if (fd < 0) CloseHandle(handle);
    return FileHandle(fd);
}

// Every file the game writes may be renamed or removed while it is open, as
// it may be on POSIX systems.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE createExclusively(const std::string& path) {
    return CreateFileW(wideText(path).c_str(), GENERIC_READ | GENERIC_WRITE, shareAll, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// CREATE_NEW never opens a file or link that stands there.
FileHandle makeTempFile(const std::string& folder, std::string& path) {
    std::random_device seed;
    std::mt19937 random(seed() ^ GetCurrentProcessId() ^ GetTickCount());
    // Both bounds are included, so the last index is size - 1: 0 to 35 for the 36 characters.
    std::uniform_int_distribution<std::size_t> letter(0, tempAlphabet.size() - 1);
    for (int attempt = 0; attempt < tempAttempts; ++attempt) {
        std::string name(tempPrefix);
        for (std::size_t i = 0; i < tempLetters; ++i) name += tempAlphabet[letter(random)];
        path = folder + name + std::string(tempSuffix);
        FileHandle file = descriptorOf(createExclusively(path), 0);
        // Only a taken name is worth another try. Other failures go back at once, with errno still
        // set for systemReason.
        if (file.isOpen() || errno != EEXIST) return file;
    }
    // Every attempt met a taken name, so errno is still EEXIST here.
    return FileHandle();
}

bool removeFile(const std::string& path) { return ::_wunlink(wideText(path).c_str()) == 0; }

bool FileHandle::close() {
    if (fd_ < 0) return true;
    const bool closed = ::_close(fd_) == 0;
    // Forgotten even when closing failed, so the destructor does not close the same number again.
    fd_ = -1;
    return closed;
}

long readAt(int fd, std::span<unsigned char> bytes, std::size_t offset) {
    // Unlike pread, this moves the descriptor's own position, which each _read then carries
    // forward.
    if (::_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) return -1;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int got = ::_read(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
        if (got < 0) return -1;
        // Nothing read means the end of the file, so the count returned may be smaller than the
        // span.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

// A short write is followed by another, which then says why it failed.
bool writeAt(int fd, std::span<const unsigned char> bytes, std::size_t offset) {
    // Set once before the loop: _write moves the position on by itself, so offset is not advanced
    // between passes.
    if (::_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) return false;
    while (!bytes.empty()) {
        const int written = ::_write(fd, bytes.data(), static_cast<unsigned>(bytes.size()));
        if (written <= 0) {
            // Writing nothing is no error to the C library, so errno is given a reason here.
            if (written == 0) errno = ENOSPC;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

std::string systemReason() { return std::error_code(errno, std::generic_category()).message(); }

std::string notRegularReason(const std::string& path) {
    struct _stat64 status {};
    if (::_wstat64(wideText(path).c_str(), &status) != 0 || (status.st_mode & _S_IFMT) == _S_IFREG) return {};
    return kindOf(status.st_mode);
}

OpenedFile openRegularFile(const std::string& path, bool forWriting) {
    OpenedFile opened;
    // A device (NUL, CON, a port) is never opened at all; the check after
    // the open covers a file swapped in between.
    opened.reason = notRegularReason(path);
    if (!opened.reason.empty()) return opened;
    const DWORD access = forWriting ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    const HANDLE handle =
        CreateFileW(wideText(path).c_str(), access, shareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    FileHandle file = descriptorOf(handle, forWriting ? _O_RDWR : _O_RDONLY);
    if (!file.isOpen()) {
        opened.missing = errno == ENOENT;
        opened.reason = systemReason();
        return opened;
    }
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(file.fd()))) != FILE_TYPE_DISK) {
        opened.reason = "is a device, not a file";
        return opened;
    }
    struct _stat64 status {};
    if (::_fstat64(file.fd(), &status) != 0) {
        opened.reason = systemReason();
        return opened;
    }
    if ((status.st_mode & _S_IFMT) != _S_IFREG) {
        opened.reason = kindOf(status.st_mode);
        return opened;
    }
    opened.file = std::move(file);
    return opened;
}

std::string replaceFileWhole(const std::string& path, std::span<const unsigned char> bytes) {
    std::string target = path;
    std::error_code error;
    // A link that leads somewhere keeps leading there; a dangling one is replaced.
    if (std::filesystem::is_symlink(utf8Path(path), error)) {
        const std::filesystem::path real = std::filesystem::canonical(utf8Path(path), error);
        if (!error) target = utf8Name(real);
    }
    struct _stat64 status {};
    const bool hadOld = ::_wstat64(wideText(target).c_str(), &status) == 0;
    if (!hadOld && errno != ENOENT) return systemReason();
    if (hadOld && (status.st_mode & _S_IFMT) != _S_IFREG) return kindOf(status.st_mode);

    const std::string folder = folderOf(target);
    std::string tempPath;
    FileHandle temp = makeTempFile(folder, tempPath);
    if (!temp.isOpen()) return "cannot make a new file in " + (folder.empty() ? "." : folder) + ": " + systemReason();
    const auto failed = [&](std::string_view what) {
        std::string reason = std::string(what) + " " + nameOf(tempPath) + ": " + systemReason();
        temp.close();
        removeFile(tempPath);
        return reason;
    };
    if (!writeAt(temp.fd(), bytes, 0)) return failed("cannot write");
    if (!syncFile(temp.fd())) return failed("cannot sync");
    if (!temp.close()) return failed("cannot close");
    // Written through, so the new name is on the disk when this returns.
    if (!MoveFileExW(wideText(tempPath).c_str(), wideText(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        std::string reason = "cannot replace it: " + windowsReason(GetLastError());
        removeFile(tempPath);
        return reason;
    }
    return {};
}

std::string notReplaceableReason(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wideText(path).c_str());
    // The read-only attribute says what the player meant.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return "is read-only, so the game leaves it as it is";
    return {};
}

FileHandle createNewFile(const std::string& path) { return descriptorOf(createExclusively(path), _O_WRONLY); }

// Has the system write the file's buffers to disk; replaceFileWhole needs this before its move.
bool syncFile(int fd) { return ::_commit(fd) == 0; }

std::string appendToFile(const std::string& path, std::string_view bytes) {
    std::string reason = notRegularReason(path);
    if (!reason.empty()) return reason;
    const HANDLE handle = CreateFileW(wideText(path).c_str(), FILE_APPEND_DATA, shareAll, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return windowsReason(GetLastError());
    DWORD written = 0;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        reason = "is not a regular file";
    } else if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        reason = windowsReason(GetLastError());
    } else if (written != bytes.size()) {
        reason = "no room left";
    }
    if (!CloseHandle(handle) && reason.empty()) reason = windowsReason(GetLastError());
    return reason;
}

std::string makeScratchFolder(std::string_view prefix, std::string& problem) {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    std::random_device seed;
    std::mt19937 random(seed() ^ GetCurrentProcessId() ^ GetTickCount());
    std::uniform_int_distribution<std::size_t> letter(0, tempAlphabet.size() - 1);
    DWORD code = ERROR_ALREADY_EXISTS;
    for (int attempt = 0; !error && attempt < tempAttempts && code == ERROR_ALREADY_EXISTS; ++attempt) {
        std::string name(prefix);
        for (std::size_t i = 0; i < tempLetters; ++i) name += tempAlphabet[letter(random)];
        const std::filesystem::path folder = temporary / utf8Path(name);
        // The user's own temporary folder is private to the user already.
        if (CreateDirectoryW(folder.c_str(), nullptr)) return utf8Name(folder);
        code = GetLastError();
    }
    problem = "cannot make a scratch folder: " + (error ? error.message() : windowsReason(code));
    return {};
}

// Without this the C library writes a line feed as CR LF, and reads CR LF
// as a line feed.
void standardStreamsAsBytes() {
    // What is already buffered goes out before the mode changes, so it is still written under the
    // old one.
    std::fflush(stdout);
    ::_setmode(_fileno(stdout), _O_BINARY);
    ::_setmode(_fileno(stdin), _O_BINARY);
}

// Only regular files named as this game names them; a folder under Windows
// holds only the files of the user who may write to it.
void removeLeftoverTempFiles(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : utf8Path(folder);
    for (std::filesystem::directory_iterator entry(where, error), end; !error && entry != end; entry.increment(error)) {
        if (!isTempName(utf8Name(entry->path().filename()))) continue;
        if (entry->is_regular_file(error) && !entry->is_symlink(error)) std::filesystem::remove(entry->path(), error);
        error.clear();
    }
}

}  // namespace hoofbeat
