/*
 * Converts between UTF-8 strings and paths by copying bytes through std::u8string, whose type
 * tells std::filesystem the encoding.
 */
#include "machine/utf8_paths.h"

namespace hoofbeat {

std::filesystem::path utf8Path(std::string_view name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string utf8Name(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace hoofbeat
