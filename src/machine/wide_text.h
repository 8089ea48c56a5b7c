#pragma once
// Windows' own calls take their text in UTF-16, the game's strings are UTF-8.
#include <string>
#include <string_view>

namespace hoofbeat {

std::wstring wideText(std::string_view utf8);

}  // namespace hoofbeat
