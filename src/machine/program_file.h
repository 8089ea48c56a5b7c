#pragma once
// The game finds its folder by its own program file, named as the system
// names programs, and joins a folder the player types with its separator.
#include <string_view>

namespace hoofbeat {

#ifdef _WIN32
inline constexpr std::string_view programFileName = "hoofbeat.exe";
inline constexpr char pathSeparator = '\\';
#else
inline constexpr std::string_view programFileName = "hoofbeat";
inline constexpr char pathSeparator = '/';
#endif

}  // namespace hoofbeat
