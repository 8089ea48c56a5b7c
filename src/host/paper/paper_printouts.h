#pragma once
// host/paper: the printouts on paper: PDFs in printouts/ (libharu), and the system's printer (CUPS, the spooler).
#include <filesystem>
#include <functional>
#include <string>

#include "host/paper/paper_size.h"
#include "host/printouts/printing_backend.h"
#include "host/start/start_options.h"

namespace hoofbeat {

struct PaperSettings {
    std::string program;           // names the messages: "hoofbeat"
    std::filesystem::path folder;  // where the PDFs are kept
    Paper paper = Paper::A4;
    std::string queue;                             // the system's printer queue; empty: none
    std::function<void(const std::string&)> tell;  // a one-line message for the player
};

// --print-to NAME: each printout also goes to the system's printer queue NAME.
ProgramOption printToOption(std::string& queue);

// How a program keeps its printouts: on the locale's paper, in the game
// folder's printouts/, and sent to the queue when one is named. A queue that
// is not there is said at once through tell, and the game plays on: each
// printout tries it again.
PaperSettings paperSettings(const std::string& program, const std::string& queue,
                            std::function<void(const std::string&)> tell);

// For a PrintingBackend: each printout kept as a PDF and sent to the queue,
// if any; what goes wrong is told in a line.
PrintoutFinished onPaper(PaperSettings settings);

}  // namespace hoofbeat
