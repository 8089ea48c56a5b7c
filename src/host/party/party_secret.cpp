/*
 * Makes random tokens as hex text, and compares secrets without stopping at the first difference.
 */
#include "host/party/party_secret.h"

#include <array>
#include <cstddef>

#include "host/party/system_random.h"

namespace hoofbeat {

std::optional<std::string> randomToken() {
    std::array<unsigned char, 16> bytes{};
    if (!systemRandomBytes(bytes)) return std::nullopt;
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        // High half first: the byte 0xA7 gives "a7".
        token += digits[byte >> 4];
        token += digits[byte & 15];
    }
    return token;
}

bool sameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char differ = 0;
    // Gathers the differing bits of all characters; one wrong character anywhere leaves `differ`
    // non-zero.
    for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

}  // namespace hoofbeat
