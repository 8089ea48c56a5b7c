#pragma once
#include <optional>
#include <string>

#include "machine/text_screen.h"

namespace hoofbeat {

// A table under headings underlined with stars (the results board, the
// track's totals) shows its amounts only by their column: read row by row,
// "$2.55 $2.40" cannot tell place from show. The row in its screen's words
// with each amount after its column's name, the cells without an amount
// first: "1st, #  7: win $3.51, place $2.67, show $2.40"; a label that
// every amount shares goes before them all: "track took in: this racing
// card $120.00, all time $120.00". None for a row outside such a table.
std::optional<std::string> tableRowWithColumns(const TextScreen& text, int row);

}  // namespace hoofbeat
