#include "host/paper/system_printer.h"

#include <cups/cups.h>

#include <memory>

namespace hoofbeat {

namespace {

// A server that does not answer in this time is not there: the game waits
// for nothing longer than a printer takes to start a page.
constexpr int connectMilliseconds = 5000;

struct ConnectionCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, ConnectionCloser>;

Connection connectToServer() {
    return Connection(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connectMilliseconds, nullptr));
}

std::string noServer() { return std::string("no CUPS server answers at ") + cupsServer(); }

// CUPS says too little when a server answers that it has no such queue.
std::string lastReason() {
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND) return "there is no such queue";
    return cupsLastErrorString();
}

std::string queueProblem(http_t* server, const std::string& queue) {
    cups_dest_t* dest = cupsGetNamedDest(server, queue.c_str(), nullptr);
    if (dest == nullptr) return lastReason();
    cupsFreeDests(1, dest);
    return {};
}

}  // namespace

std::string printerQueueProblem(const std::string& queue) {
    const Connection server = connectToServer();
    return server ? queueProblem(server.get(), queue) : noServer();
}

std::string sendToPrinter(const std::string& queue, const Printout& printout, const std::string& pdfPath) {
    const Connection server = connectToServer();
    if (!server) return noServer();
    if (std::string problem = queueProblem(server.get(), queue); !problem.empty()) return problem;
    const std::string title = "HOOFBEAT " + printout.name;
    if (cupsPrintFile2(server.get(), queue.c_str(), pdfPath.c_str(), title.c_str(), 0, nullptr) == 0) {
        return lastReason();
    }
    return {};
}

}  // namespace hoofbeat
