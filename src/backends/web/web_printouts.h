#pragma once
// The page's printouts: the browser prints and saves pages itself, so each
// printout is kept in the game folder's printouts/ as the sheets it laid
// out, for the page to show as pages for its print dialog.
#include "host/printouts/printout.h"

namespace hoofbeat {

// Keeps the printout, "printouts/2027-01-04 14.05 racing form.json" (its
// name, whether it was cut short, and each sheet's lines and footer, in the
// printer's Latin-1), and tells the page where, or why not.
void keepForPage(const Printout& printout);

}  // namespace hoofbeat
