#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hoofbeat {

// 128 bits from the system's random source, as 32 hex digits: the secret of
// a game's address and each phone's token. Nothing when the system has none.
std::optional<std::string> randomToken();
// Whether two secrets are the same, in the same time whatever they hold, so
// that a wrong guess tells nothing of the right one.
bool sameSecret(std::string_view a, std::string_view b);

}  // namespace hoofbeat
