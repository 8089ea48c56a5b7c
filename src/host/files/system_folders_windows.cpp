#include <windows.h>

#include <cstdlib>
#include <string>

#include "host/files/system_folders.h"

namespace hoofbeat {

// Read wide, so that a user name with letters outside the code page works.
std::filesystem::path environmentPath(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wideName.c_str());
    return value == nullptr ? std::filesystem::path() : std::filesystem::path(value);
}

std::filesystem::path runningProgram(std::error_code& error) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
            return {};
        }
        if (length < name.size()) {
            name.resize(length);
            error.clear();
            return std::filesystem::path(name);
        }
        name.resize(name.size() * 2);
    }
}

// The folder Windows gives each user for programs' files that stay on this
// computer, where a user who may not write to Program Files may write.
std::filesystem::path playersFolder(const Environment& environment) {
    const std::filesystem::path localAppData = environment("LOCALAPPDATA");
    if (!localAppData.is_absolute()) return {};
    return localAppData / "HOOFBEAT";
}

}  // namespace hoofbeat
