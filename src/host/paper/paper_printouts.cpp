/*
 * Keeps each finished printout as a PDF and then, when a queue is named, hands it to the system's
 * printer. paperSettings gathers the choices once, and onPaper wraps them in a callback that runs
 * putOnPaper for each printout. The PDF comes first, so a printer that fails still leaves it in
 * the folder, and a failure on either way ends as one line through tell.
 */
#include "host/paper/paper_printouts.h"

#include <ctime>

#include "host/paper/printout_pdf.h"
#include "host/paper/system_printer.h"
#include "host/printouts/printout_files.h"

namespace hoofbeat {

namespace {

void putOnPaper(const Printout& printout, const PaperSettings& settings) {
    std::string problem;
    const std::vector<unsigned char> pdf = printoutPdf(printout, settings.paper, problem);
    const std::time_t now = std::time(nullptr);
    // An empty PDF skips keepPrintout and leaves printoutPdf's reason in problem, so one test of
    // path covers both failures.
    const std::string path = pdf.empty()
                                 ? std::string()
                                 : keepPrintout(settings.folder, printout, pdf, "pdf", *std::localtime(&now), problem);
    if (path.empty()) {
        settings.tell(settings.program + ": the " + printout.name + " could not be kept as a PDF: " + problem);
        return;
    }
    if (settings.queue.empty()) return;
    problem = sendToPrinter(settings.queue, printout, path);
    if (!problem.empty()) {
        settings.tell(settings.program + ": printer queue \"" + settings.queue + "\": " + problem + "; the " +
                      printout.name + " is kept in " + path);
    }
}

}  // namespace

// The handler writes through a reference, so queue must live until the options have been read.
ProgramOption printToOption(std::string& queue) {
    return {"--print-to", OptionValue::Always, "NAME", "also send each printout to the printer queue NAME",
            [&queue](const std::optional<std::string>& value) -> std::optional<std::string> {
                if (value->empty()) return "--print-to needs the name of a printer queue";
                queue = *value;
                return std::nullopt;
            }};
}

PaperSettings paperSettings(const std::string& program, const std::string& queue,
                            std::function<void(const std::string&)> tell) {
    if (!queue.empty()) {
        if (const std::string problem = printerQueueProblem(queue); !problem.empty()) {
            tell(program + ": printer queue \"" + queue + "\": " + problem + "; the printouts are kept in " +
                 printoutsFolder + "/");
        }
    }
    // tell is moved from only here, after the queue check has had its use of it.
    return {program, printoutsFolder, paperOfLocale(), queue, std::move(tell)};
}

PrintoutFinished onPaper(PaperSettings settings) {
    return [settings = std::move(settings)](const Printout& printout) { putOnPaper(printout, settings); };
}

}  // namespace hoofbeat
