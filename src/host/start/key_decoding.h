#pragma once
#include <string>
#include <string_view>

namespace hoofbeat {

inline constexpr unsigned char enterKeyCode = 13;
inline constexpr unsigned char backspaceKeyCode = 8;
inline constexpr unsigned char tabKeyCode = 9;
inline constexpr unsigned char escapeKeyCode = 27;
// A key press without a character of the PC's (a function key, an arrow, a
// letter of another alphabet): no question accepts it, so it beeps at a
// choice, continues at "HIT ANY KEY" and is passed over by line entry.
inline constexpr unsigned char keyWithoutCharacter = 0;

// The game's keys for a typed UTF-8 text: each printable Latin-1 character
// as its byte, each other printable character as keyWithoutCharacter (it was
// a key press all the same); control characters and malformed sequences are
// dropped.
std::string latin1Keys(std::string_view utf8);

}  // namespace hoofbeat
