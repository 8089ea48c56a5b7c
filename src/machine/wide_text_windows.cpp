/*
 * Turns UTF-8 into UTF-16 in two calls, one to measure and one to convert.
 */
#include <windows.h>

#include "machine/wide_text.h"

namespace hoofbeat {

std::wstring wideText(std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    // Given an explicit size, the call counts no terminator; size zero would fail.
    const int length = utf8.empty() ? 0 : MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), length);
    return out;
}

}  // namespace hoofbeat
