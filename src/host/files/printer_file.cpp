#include "host/files/printer_file.h"

#include <string>

#include "machine/safe_files.h"
#include "machine/utf8_paths.h"

namespace hoofbeat {

bool appendPrinterLine(const std::filesystem::path& file, std::string_view text) {
    // Opened for every line, so that a file moved or removed meanwhile is made
    // anew. Anything but a regular file (a FIFO, a device, a dangling link) is
    // a printer that is not there: it is never opened, waited on or made.
    return appendToFile(utf8Name(file), std::string(text) + "\r\n").empty();
}

bool appendFormFeed(const std::filesystem::path& file) { return appendPrinterLine(file, "\f"); }

}  // namespace hoofbeat
