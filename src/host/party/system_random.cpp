/*
 * Fills a buffer from getrandom, which may deliver fewer bytes than asked for, so the loop carries
 * on from `got`.
 */
#include "host/party/system_random.h"

#include <sys/random.h>

#include <cstddef>

namespace hoofbeat {

bool systemRandomBytes(std::span<unsigned char> bytes) {
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace hoofbeat
