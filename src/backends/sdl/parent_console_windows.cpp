#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "backends/sdl/parent_console.h"

namespace hoofbeat {

namespace {

UINT consoleCodePage = 0;

// A stream that the starter gave somewhere to go.
bool goesSomewhere(std::FILE* stream) {
    const int fd = _fileno(stream);
    if (fd < 0) return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void restoreCodePage() { SetConsoleOutputCP(consoleCodePage); }

}  // namespace

void reachParentConsole() {
    const bool outElsewhere = goesSomewhere(stdout);
    const bool errorsElsewhere = goesSomewhere(stderr);
    if (outElsewhere && errorsElsewhere) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!outElsewhere) std::freopen("CONOUT$", "w", stdout);
    if (!errorsElsewhere) std::freopen("CONOUT$", "w", stderr);
    // The messages are UTF-8 (a file name beyond ASCII); the console gets
    // its own code page back when the program ends.
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) std::atexit(restoreCodePage);
}

}  // namespace hoofbeat
