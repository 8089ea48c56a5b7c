#pragma once
// How the game names the temporary files it replaces its files through.
#include <cstddef>
#include <string_view>

namespace hoofbeat {

// Temporary files are "hoofbeat-" and six letters or digits, then ".tmp".
inline constexpr std::string_view tempPrefix = "hoofbeat-";
inline constexpr std::string_view tempSuffix = ".tmp";
inline constexpr std::size_t tempLetters = 6;

bool isTempName(std::string_view name);

}  // namespace hoofbeat
