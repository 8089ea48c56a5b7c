/*
 * Divides a printout's pages into sheets of limited length and words their footers; a printer
 * failure on one page marks the footer of every sheet.
 */
#include "host/printouts/printout.h"

#include <algorithm>

namespace hoofbeat {

bool Printout::cutShort() const {
    return std::any_of(pages.begin(), pages.end(), [](const PrintoutPage& page) { return page.printerFailed; });
}

std::vector<PrintoutPage> sheetsOf(const Printout& printout, int linesPerSheet) {
    std::vector<PrintoutPage> sheets;
    for (const PrintoutPage& page : printout.pages) {
        PrintoutPage sheet;
        for (const std::string& line : page.lines) {
            // Cuts only when another line is waiting: at 58 lines a sheet, 58 lines fill one sheet
            // and 59 make two. A page without lines still gives one empty sheet.
            if (static_cast<int>(sheet.lines.size()) == linesPerSheet) sheets.push_back(std::move(sheet)), sheet = {};
            sheet.lines.push_back(line);
            sheet.printerFailed = sheet.printerFailed || line == printerFailedMark;
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

std::string footerOf(const Printout& printout, int sheet, int sheets) {
    std::string footer = "HOOFBEAT " + printout.name;
    if (printout.cutShort()) footer += ", cut short by a printer failure";
    return footer + "   page " + std::to_string(sheet) + " of " + std::to_string(sheets);
}

}  // namespace hoofbeat
