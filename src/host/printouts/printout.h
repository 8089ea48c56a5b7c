#pragma once
// host/printouts: each printout as the printer had it, page by page, for a front end to keep.
#include <string>
#include <vector>

namespace hoofbeat {

// One sheet of a printout: the lines printed on it, as the game sent them
// (Latin-1), up to its form feed, with printerFailedMark where the printer
// failed (the printer's paper did not move: what it printed next followed).
struct PrintoutPage {
    std::vector<std::string> lines;
    bool printerFailed = false;  // a mark is among the lines
};

// A printout as it came from the printer: "racing form", "record of bets".
struct Printout {
    std::string name;
    std::vector<PrintoutPage> pages;
    bool cutShort() const;  // the printer failed somewhere in it
};

// The most lines a sheet holds on both A4 and US Letter: more than the
// game ever prints on a page.
inline constexpr int linesPerSheetOfEitherPaper = 58;

// The sheets as they leave the printer: a page longer than a sheet goes on
// to the next one, as continuous paper does.
std::vector<PrintoutPage> sheetsOf(const Printout& printout, int linesPerSheet);

// The line at the foot of each sheet: "HOOFBEAT racing form   page 1 of 2",
// and whether the printout was cut short.
std::string footerOf(const Printout& printout, int sheet, int sheets);

// Stands on its own line where the printer failed.
inline constexpr const char* printerFailedMark = "*** the printer failed here ***";

}  // namespace hoofbeat
