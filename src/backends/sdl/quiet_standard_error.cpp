/*
 * Points standard error at /dev/null for as long as an object lives, then restores the saved
 * descriptor.
 */
#include "backends/sdl/quiet_standard_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace hoofbeat {

QuietStandardError::QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

QuietStandardError::~QuietStandardError() {
    // Flushed before the switch back, so text buffered meanwhile is dropped too.
    std::fflush(stderr);
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
}

}  // namespace hoofbeat
