#include "host/printer_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "machine/safe_files.h"

namespace hoofbeat {

bool appendPrinterLine(const std::filesystem::path& file, std::string_view text) {
    // Opened for every line, so that a file moved or removed meanwhile is made
    // anew. Anything but a regular file (a FIFO, a device) is a printer that
    // is not there: it is never opened or waited on.
    const std::string path = file.string();
    if (!notRegularReason(path).empty()) return false;
    FileHandle out(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    struct stat status {};
    if (!out.isOpen() || ::fstat(out.fd(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const std::string line = std::string(text) + "\r\n";
    const bool written = ::write(out.fd(), line.data(), line.size()) == static_cast<ssize_t>(line.size());
    return out.close() && written;
}

bool appendFormFeed(const std::filesystem::path& file) { return appendPrinterLine(file, "\f"); }

}  // namespace hoofbeat
