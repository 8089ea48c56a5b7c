#include "host/printouts/printing_backend.h"

namespace hoofbeat {

PrintingBackend::PrintingBackend(Backend& inner, PrintoutFinished finished)
    : inner_(inner), finished_(std::move(finished)) {}

PrintoutPage& PrintingBackend::page() {
    // Lines with no printout begun (one a resumed game was in) are one of their own.
    if (!printout_) printout_ = Printout{"printout", {}};
    if (printout_->pages.empty()) printout_->pages.emplace_back();
    return printout_->pages.back();
}

bool PrintingBackend::printLine(std::string_view text) {
    const bool ok = inner_.printLine(text);
    if (ok) {
        page().lines.emplace_back(text);
    } else {
        markFailure();
    }
    return ok;
}

bool PrintingBackend::formFeed() {
    const bool ok = inner_.formFeed();
    if (ok) {
        page();
        printout_->pages.emplace_back();
    } else {
        markFailure();
    }
    return ok;
}

void PrintingBackend::markFailure() {
    // Failures with nothing printed between them are one place on the paper.
    PrintoutPage& current = page();
    if (current.printerFailed && current.lines.back() == printerFailedMark) return;
    current.lines.emplace_back(printerFailedMark);
    current.printerFailed = true;
}

void PrintingBackend::printoutBegun(std::string_view name) {
    handOver();
    printout_ = Printout{std::string(name), {}};
    inner_.printoutBegun(name);
}

void PrintingBackend::printoutEnded() {
    handOver();
    inner_.printoutEnded();
}

void PrintingBackend::reportFailure(std::string_view message) {
    handOver();
    inner_.reportFailure(message);
}

void PrintingBackend::handOver() {
    if (!printout_) return;
    Printout printout = std::move(*printout_);
    printout_.reset();
    // The page a form feed began, with nothing on it yet, never came out.
    if (!printout.pages.empty() && printout.pages.back().lines.empty() && !printout.pages.back().printerFailed) {
        printout.pages.pop_back();
    }
    if (!printout.pages.empty()) finished_(printout);
}

}  // namespace hoofbeat
