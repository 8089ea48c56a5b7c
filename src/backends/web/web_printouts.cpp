/*
 * Turns a printout into JSON, one object a sheet, and has it kept as a file before telling the
 * page the outcome. The page is told on failure too, through the problem text.
 */
#include "backends/web/web_printouts.h"

#include <ctime>
#include <string>

#include "backends/web/web_page.h"
#include "host/printouts/printout_files.h"
#include "machine/trace.h"

namespace hoofbeat {

namespace {

std::string sheetsJson(const Printout& printout) {
    const std::vector<PrintoutPage> sheets = sheetsOf(printout, linesPerSheetOfEitherPaper);
    std::string json = "{\"name\":" + jsonString(printout.name) +
                       ",\"cutShort\":" + (printout.cutShort() ? "true" : "false") + ",\"sheets\":[";
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // The comma goes before every sheet but the first, so two sheets join as {...},{...} and a
        // printout without sheets leaves an empty array.
        json += i == 0 ? "{\"lines\":[" : ",{\"lines\":[";
        const std::vector<std::string>& lines = sheets[i].lines;
        for (std::size_t j = 0; j < lines.size(); ++j) json += (j == 0 ? "" : ",") + jsonString(lines[j]);
        // Sheets count from 0 here but from 1 in the footer: of three sheets, the one at i = 2
        // asks for footer 3 of 3.
        json +=
            "],\"footer\":" + jsonString(footerOf(printout, static_cast<int>(i) + 1, static_cast<int>(sheets.size()))) +
            "}";
    }
    return json + "]}\n";
}

}  // namespace

void keepForPage(const Printout& printout) {
    const std::string json = sheetsJson(printout);
    const std::time_t now = std::time(nullptr);
    std::string problem;
    const std::string path =
        keepPrintout(printoutsFolder, printout, {reinterpret_cast<const unsigned char*>(json.data()), json.size()},
                     "json", *std::localtime(&now), problem);
    page::printoutKept(printout.name, path, problem);
}

}  // namespace hoofbeat
