#pragma once
#include <span>

namespace hoofbeat {

// Fills `bytes` from the system's random source; false when it has none.
bool systemRandomBytes(std::span<unsigned char> bytes);

}  // namespace hoofbeat
