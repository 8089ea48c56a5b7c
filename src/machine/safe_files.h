#pragma once
// Opening and replacing files that the player's folder may hold anything
// under: a FIFO, a device, a folder or a planted link never blocks the game
// or gets written through, and a replaced file is never seen half written.
#include <span>
#include <string>

namespace hoofbeat {

// An open file descriptor, closed when it goes.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    ~FileHandle();
    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release();
    bool close();  // false when closing reported an error

private:
    int fd_ = -1;
};

struct OpenedFile {
    FileHandle file;       // open on success
    bool missing = false;  // there is no file of that name
    std::string reason;    // why it did not open: the system's words, or what the file is
};

// Opens an existing file for reading (or reading and writing). A link is
// followed; whatever it ends at must be a regular file. The open never waits
// for a FIFO's other end or a device.
OpenedFile openRegularFile(const std::string& path, bool forWriting);

// "is a FIFO", "is a folder", ... for a file that exists but is not regular;
// empty for a regular file, a missing one or one that cannot be looked at.
std::string notRegularReason(const std::string& path);

// Reads up to bytes.size() bytes from offset, fewer where the file ends:
// how many, or -1 when the read failed.
long readAt(int fd, std::span<unsigned char> bytes, std::size_t offset);
// Writes all the bytes at offset; false when the write failed.
bool writeAt(int fd, std::span<const unsigned char> bytes, std::size_t offset);

// The system's reason for the last failed call.
std::string systemReason();

// Writes bytes as the whole new content of path. They go to a fresh
// temporary file beside it (made exclusively, never through a link), are
// synced, take the old file's mode and owner (a new file gets the usual
// mode), and the temporary file is renamed over path; the folder is synced
// last. A path that is a link to a regular file has the link's target
// replaced. Empty on success, otherwise why it failed; the old file is then
// as it was and no temporary file is left.
std::string replaceFileWhole(const std::string& path, std::span<const unsigned char> bytes);

// Empty when a new file of `room` bytes can be made in folder ("" is the
// current folder, otherwise it ends in a separator), otherwise why not.
std::string checkFolderWritable(const std::string& folder, std::size_t room);

// Empty when the existing file at path may be replaced as replaceFileWhole
// does, otherwise why not: it is read-only (no one may write it, so the
// player wants it kept), or another user's in a folder that lets only a
// file's owner replace it. A missing file is no obstacle.
std::string notReplaceableReason(const std::string& path);

// Removes the temporary files an earlier run left in folder when it was
// stopped halfway: only regular files named as this game names them and
// owned by this user.
void removeLeftoverTempFiles(const std::string& folder);

}  // namespace hoofbeat
