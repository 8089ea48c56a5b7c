/*
 * Decodes typed UTF-8 into the game's one-byte keys, reading a sequence at a time and leaving out
 * what is malformed or not printable.
 */
#include "host/start/key_decoding.h"

namespace hoofbeat {

namespace {

bool printableLatin1(char32_t code) { return (code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xff); }

// Beyond Latin-1 every code point but the stand-in for a broken sequence and
// the surrogates is a character typed: one key press.
bool printableBeyondLatin1(char32_t code) {
    return code > 0xff && code != 0xfffd && !(code >= 0xd800 && code <= 0xdfff) && code <= 0x10ffff;
}

}  // namespace

std::string latin1Keys(std::string_view utf8) {
    std::string keys;
    std::size_t i = 0;
    auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    while (i < utf8.size()) {
        const unsigned char lead = byteAt(i);
        char32_t code = 0;
        int following = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            code = lead & 0x1fu;
            following = 1;
        } else if ((lead & 0xf0) == 0xe0) {
            code = lead & 0x0fu;
            following = 2;
        } else if ((lead & 0xf8) == 0xf0) {
            code = lead & 0x07u;
            following = 3;
        } else {
            code = 0xfffd;  // a stray continuation byte
        }
        ++i;
        // Each following byte adds six bits: 0xc3 0xa9 gives 3 * 64 + 0x29 = 0xe9, which is kept
        // as that one byte.
        for (; following > 0 && i < utf8.size() && (byteAt(i) & 0xc0) == 0x80; --following, ++i) {
            code = (code << 6) | (byteAt(i) & 0x3fu);
        }
        // A sequence cut short gives no key. i already stands on the byte that broke it, so that
        // byte is read next as a lead: 0xc3 followed by "A" still gives "A".
        if (following != 0) continue;
        if (printableLatin1(code)) {
            keys += static_cast<char>(static_cast<unsigned char>(code));
        } else if (printableBeyondLatin1(code)) {
            keys += static_cast<char>(keyWithoutCharacter);
        }
    }
    return keys;
}

}  // namespace hoofbeat
