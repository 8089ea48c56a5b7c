#pragma once
#include <optional>
#include <string>

namespace hoofbeat {

// 128 bits from the system's random source, as 32 hex digits: the secret of
// a game's address and each phone's token. Nothing when the system has none.
std::optional<std::string> randomToken();

}  // namespace hoofbeat
