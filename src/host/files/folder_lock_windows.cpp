#include <windows.h>

#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/files/folder_lock.h"

namespace hoofbeat {

namespace {

// The folder as the system names it, whatever way it was reached (a short
// name, another case, a link), so one folder has one lock.
std::wstring finalNameOfCurrentFolder() {
    HANDLE folder = CreateFileW(L".", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return {};
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(folder, name.data(), static_cast<DWORD>(name.size()), 0);
    if (length >= name.size()) {
        name.resize(length);
        length = GetFinalPathNameByHandleW(folder, name.data(), static_cast<DWORD>(name.size()), 0);
    }
    CloseHandle(folder);
    if (length == 0 || length >= name.size()) return {};
    name.resize(length);
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    return name;
}

// A mutex name stands for the folder: a path may be longer than a name may
// be, so its FNV-1a hash.
std::wstring mutexNameFor(const std::wstring& folder) {
    std::uint64_t hash = 14695981039346656037ull;
    for (wchar_t c : folder) {
        hash ^= static_cast<std::uint64_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t digits[17];
    for (int i = 15; i >= 0; --i, hash >>= 4) digits[i] = L"0123456789abcdef"[hash & 15];
    digits[16] = L'\0';
    return std::wstring(L"hoofbeat-folder-") + digits;
}

}  // namespace

// A named mutex owned by this process; the system gives it up when the
// process ends, however it ends.
struct FolderLock::Held {
    HANDLE mutex;
    ~Held() {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
};

FolderLock::FolderLock() = default;
FolderLock::~FolderLock() = default;

std::optional<std::string> FolderLock::take() {
    const std::wstring folder = finalNameOfCurrentFolder();
    if (folder.empty()) return std::nullopt;
    // Every user's games on this computer share the global name where the
    // system allows it; otherwise those of this log-in.
    const std::wstring name = mutexNameFor(folder);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Global\\" + name).c_str());
    if (mutex == nullptr) mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
    if (mutex == nullptr) return std::nullopt;
    // An abandoned mutex is one whose game died: this game has it now.
    const DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        held_.reset(new Held{mutex});
        return std::nullopt;
    }
    CloseHandle(mutex);
    if (waited != WAIT_TIMEOUT) return std::nullopt;
    std::error_code ignored;
    const std::u8string here = std::filesystem::current_path(ignored).u8string();
    return std::string(here.begin(), here.end()) +
           ": another game is playing in this folder; one game at a time can play there";
}

}  // namespace hoofbeat
