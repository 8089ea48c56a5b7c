#include "host/printouts/printing_backend.h"

#include <ctime>

#include "host/printouts/printout_files.h"
#include "host/printouts/printout_pdf.h"
#include "host/printouts/system_printer.h"

namespace hoofbeat {

PrintingBackend::PrintingBackend(Backend& inner, PrintoutSettings settings)
    : inner_(inner), settings_(std::move(settings)) {}

PrintoutPage& PrintingBackend::page() {
    // Lines with no printout begun (one a resumed game was in) are one of their own.
    if (!printout_) printout_ = Printout{"printout", {}};
    if (printout_->pages.empty()) printout_->pages.emplace_back();
    return printout_->pages.back();
}

bool PrintingBackend::printLine(std::string_view text) {
    const bool ok = inner_.printLine(text);
    PrintoutPage& current = page();
    if (ok) {
        current.lines.emplace_back(text);
    } else {
        current.printerFailed = true;
    }
    return ok;
}

bool PrintingBackend::formFeed() {
    const bool ok = inner_.formFeed();
    if (ok) {
        page();
        printout_->pages.emplace_back();
    } else {
        page().printerFailed = true;
    }
    return ok;
}

void PrintingBackend::printoutBegun(std::string_view name) {
    keep();
    printout_ = Printout{std::string(name), {}};
    inner_.printoutBegun(name);
}

void PrintingBackend::printoutEnded() {
    keep();
    inner_.printoutEnded();
}

void PrintingBackend::reportFailure(std::string_view message) {
    keep();
    inner_.reportFailure(message);
}

void PrintingBackend::keep() {
    if (!printout_) return;
    Printout printout = std::move(*printout_);
    printout_.reset();
    // The page a form feed began, with nothing on it yet, never came out.
    if (!printout.pages.empty() && printout.pages.back().lines.empty() && !printout.pages.back().printerFailed) {
        printout.pages.pop_back();
    }
    if (printout.pages.empty()) return;

    std::string problem;
    const std::vector<unsigned char> pdf = printoutPdf(printout, settings_.paper, problem);
    const std::time_t now = std::time(nullptr);
    const std::string path =
        pdf.empty() ? std::string() : keepPrintout(settings_.folder, printout, pdf, *std::localtime(&now), problem);
    if (path.empty()) {
        settings_.tell(settings_.program + ": the " + printout.name + " could not be kept as a PDF: " + problem);
        return;
    }
    if (settings_.queue.empty()) return;
    problem = sendToPrinter(settings_.queue, printout, path);
    if (!problem.empty()) {
        settings_.tell(settings_.program + ": printer queue \"" + settings_.queue + "\": " + problem + "; the " +
                       printout.name + " is kept in " + path);
    }
}

}  // namespace hoofbeat
