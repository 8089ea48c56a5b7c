/*
 * Saves a finished printout under a name made from its time, its title and a copy number.
 * `keepPrintout` tries the copy numbers in turn until a name is free, then returns the path
 * written, or an empty string with the reason in `problem`.
 */
#include "host/printouts/printout_files.h"

#include <cstdio>
#include <system_error>

#include "machine/safe_files.h"

namespace hoofbeat {

namespace {

// More copies of one printout in a minute than the game can print.
constexpr int mostCopies = 999;

}  // namespace

std::string printoutFileName(const Printout& printout, const std::tm& finished, int copy, std::string_view type) {
    char when[64];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d.%02d ", finished.tm_year + 1900, finished.tm_mon + 1,
                  finished.tm_mday, finished.tm_hour, finished.tm_min);
    std::string name = when + printout.name;
    // The first copy goes unnumbered; a second one cut short, of type "txt", ends in " 2 (cut
    // short).txt".
    if (copy > 1) name += " " + std::to_string(copy);
    if (printout.cutShort()) name += " (cut short)";
    return name + "." + std::string(type);
}

std::string keepPrintout(const std::filesystem::path& folder, const Printout& printout,
                         std::span<const unsigned char> bytes, std::string_view type, const std::tm& finished,
                         std::string& problem) {
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    // This check decides, not the result of create_directory, which also returns false when the
    // folder already exists.
    if (!std::filesystem::is_directory(folder, error)) {
        problem = "no folder " + folder.string() + (error ? ": " + error.message() : "");
        return {};
    }
    for (int copy = 1; copy <= mostCopies; ++copy) {
        const std::filesystem::path path = folder / printoutFileName(printout, finished, copy, type);
        // Whatever stands at a name, a link included, is left alone.
        if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found) continue;
        // An empty `problem` means success; a failed write ends the search without trying further
        // names.
        problem = replaceFileWhole(path.string(), bytes);
        return problem.empty() ? path.string() : std::string();
    }
    problem = "every name for it in " + folder.string() + " is taken";
    return {};
}

}  // namespace hoofbeat
