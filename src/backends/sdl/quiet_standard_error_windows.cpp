/*
 * Points descriptor 2 at the NUL device while an object lives, through the Windows C runtime, then
 * restores it.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "backends/sdl/quiet_standard_error.h"

namespace hoofbeat {

namespace {
constexpr int standardError = 2;
}

QuietStandardError::QuietStandardError() : saved_(_dup(standardError)) {
    std::fflush(stderr);
    const int null = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    if (null >= 0) {
        _dup2(null, standardError);
        _close(null);
    }
}

QuietStandardError::~QuietStandardError() {
    // Flushed while NUL is still in place, so text buffered meanwhile does not appear afterwards.
    std::fflush(stderr);
    if (saved_ >= 0) {
        _dup2(saved_, standardError);
        _close(saved_);
    }
}

}  // namespace hoofbeat
