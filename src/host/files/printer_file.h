#pragma once
#include <filesystem>
#include <string_view>

namespace hoofbeat {

// The printer of a machine without one: every line is appended to a text
// file, ended by CR LF, and flushed at once, so that no printout is lost if
// the game ends. A form feed stays in the file as the byte 12 on a line of
// its own. False when the line could not be written.
bool appendPrinterLine(const std::filesystem::path& file, std::string_view text);
bool appendFormFeed(const std::filesystem::path& file);

}  // namespace hoofbeat
