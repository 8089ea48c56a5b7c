#include "host/printer_file.h"

#include <cstdio>
#include <string>

namespace hoofbeat {

bool appendPrinterLine(const std::filesystem::path& file, std::string_view text) {
    // Opened for every line, so that a file moved or removed meanwhile is made anew.
    std::FILE* out = std::fopen(file.string().c_str(), "ab");
    if (out == nullptr) return false;
    const std::string line = std::string(text) + "\r\n";
    const bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    const bool flushed = std::fflush(out) == 0;
    const bool closed = std::fclose(out) == 0;
    return written && flushed && closed;
}

bool appendFormFeed(const std::filesystem::path& file) { return appendPrinterLine(file, "\f"); }

}  // namespace hoofbeat
