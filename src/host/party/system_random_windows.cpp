#include <windows.h>
// After windows.h, whose types it uses.
#include <bcrypt.h>

#include "host/party/system_random.h"

namespace hoofbeat {

bool systemRandomBytes(std::span<unsigned char> bytes) {
    return BCRYPT_SUCCESS(
        BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

}  // namespace hoofbeat
