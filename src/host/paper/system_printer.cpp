#include "host/paper/system_printer.h"

#include <cups/cups.h>

namespace hoofbeat {

namespace {

// CUPS says too little when a server answers that it has no such queue.
std::string lastReason() {
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND) return "there is no such queue";
    return cupsLastErrorString();
}

}  // namespace

std::string printerQueueProblem(const std::string& queue) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (dest == nullptr) return lastReason();
    cupsFreeDests(1, dest);
    return {};
}

std::string sendToPrinter(const std::string& queue, const Printout& printout, const std::string& pdfPath) {
    if (std::string problem = printerQueueProblem(queue); !problem.empty()) return problem;
    const std::string title = "HOOFBEAT " + printout.name;
    if (cupsPrintFile(queue.c_str(), pdfPath.c_str(), title.c_str(), 0, nullptr) == 0) return lastReason();
    return {};
}

}  // namespace hoofbeat
