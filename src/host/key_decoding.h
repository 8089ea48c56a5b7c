#pragma once
#include <string>
#include <string_view>

namespace hoofbeat {

inline constexpr unsigned char enterKeyCode = 13;
inline constexpr unsigned char backspaceKeyCode = 8;

// The game's keys for a typed UTF-8 text: each printable Latin-1 character
// as its byte; every other character, and any malformed sequence, is dropped.
std::string latin1Keys(std::string_view utf8);

}  // namespace hoofbeat
