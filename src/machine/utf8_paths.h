#pragma once
// The game's paths are UTF-8 strings. A std::filesystem::path made from a
// narrow string, or its string(), goes through the system's narrow code
// page, which on Windows is not UTF-8; these two go through UTF-8 alone.
#include <filesystem>
#include <string>
#include <string_view>

namespace hoofbeat {

std::filesystem::path utf8Path(std::string_view name);
std::string utf8Name(const std::filesystem::path& path);

}  // namespace hoofbeat
