#pragma once
// The start options that hoofbeat-sim and hoofbeat-term share.
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

namespace hoofbeat {

// --time S: seconds since midnight below 86400, as a plain decimal number:
// digits, then a point and digits if any.
inline std::optional<double> timeOfDayOption(const std::string& text) {
    if (!std::regex_match(text, std::regex("[0-9]+(\\.[0-9]+)?"))) return std::nullopt;
    const double value = std::strtod(text.c_str(), nullptr);
    if (!(value < 86400)) return std::nullopt;
    return value;
}

// --date MM-DD-YYYY, as the champion records store it.
inline bool isDateOption(const std::string& text) {
    return std::regex_match(text, std::regex("(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}"));
}

}  // namespace hoofbeat
