#pragma once
// The system's printer queues: CUPS in system_printer.cpp, the Windows
// spooler in system_printer_windows.cpp.
#include <string>

#include "host/printouts/printout.h"

namespace hoofbeat {

// Empty when the queue is there to take printouts, otherwise why not.
std::string printerQueueProblem(const std::string& queue);

// Sends the printout, kept at pdfPath, to the queue: CUPS takes the PDF,
// the spooler gets its sheets drawn for the printer. Empty when the queue
// took it, otherwise why not.
std::string sendToPrinter(const std::string& queue, const Printout& printout, const std::string& pdfPath);

}  // namespace hoofbeat
