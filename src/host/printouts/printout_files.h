#pragma once
#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "host/printouts/printout.h"

namespace hoofbeat {

// The folder of the printouts, beside printer.txt in the game's folder.
inline constexpr const char* printoutsFolder = "printouts";

// A name for the printout, finished at that local time, that every system
// takes: "2027-01-04 14.05 racing form.pdf", "... record of bets (cut
// short).pdf"; copy 2 on is the next one free in the same minute.
std::string printoutFileName(const Printout& printout, const std::tm& finished, int copy, std::string_view type);

// Keeps the bytes in folder (made when missing) under the first of those
// names, of that type ("pdf"), that nothing stands at, written whole as the
// game's data files are. Its path, or empty with why in problem.
std::string keepPrintout(const std::filesystem::path& folder, const Printout& printout,
                         std::span<const unsigned char> bytes, std::string_view type, const std::tm& finished,
                         std::string& problem);

}  // namespace hoofbeat
