#pragma once
#include <string>
#include <vector>

#include "host/paper/paper_size.h"
#include "host/printouts/printout.h"

namespace hoofbeat {

// The printout as a PDF on the player's paper: 80 columns of Courier at six
// lines an inch, a sheet for each form feed, each sheet's footer at its foot.
// Empty, with why in problem, when it could not be made.
std::vector<unsigned char> printoutPdf(const Printout& printout, Paper paper, std::string& problem);

// How the PDF lays out a sheet, shared with a printer that draws the pages itself.
inline constexpr int columnsPerLine = 80;
int linesPerSheet(Paper paper);

}  // namespace hoofbeat
