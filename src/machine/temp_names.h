#pragma once
// How the game names the temporary files it replaces its files through, and
// the two calls each system makes them and takes them away with.
#include <cstddef>
#include <string>
#include <string_view>

#include "machine/safe_files.h"

namespace hoofbeat {

// Temporary files are "hoofbeat-" and six letters or digits, then ".tmp".
inline constexpr std::string_view tempPrefix = "hoofbeat-";
inline constexpr std::string_view tempSuffix = ".tmp";
inline constexpr std::size_t tempLetters = 6;

bool isTempName(std::string_view name);

// A new, empty temporary file in folder, made exclusively (never through a
// file or link that stands there), readable and writable by its owner only.
FileHandle makeTempFile(const std::string& folder, std::string& path);

bool removeFile(const std::string& path);

}  // namespace hoofbeat
