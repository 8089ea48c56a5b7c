#pragma once
#include <memory>
#include <optional>
#include <string>

namespace hoofbeat {

// One game at a time in a game folder: a lock on the folder, held for the
// whole run and released by the system however the program ends, so no
// stale lock outlives a crash.
class FolderLock {
public:
    FolderLock();
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of the current folder. Nothing when it is taken, or when
    // the folder cannot be locked (the game's own start-up check then says
    // what is wrong with the folder); when another game holds it, the folder
    // and that, to report after the program's name.
    std::optional<std::string> take();

private:
    // What the system holds for the lock; each system's file says what it is.
    struct Held;
    std::unique_ptr<Held> held_;
};

}  // namespace hoofbeat
