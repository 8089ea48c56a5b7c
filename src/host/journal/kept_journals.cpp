/*
 * Finds, names, moves and removes the journals numbered beside a path. No list of them is stored:
 * the folder is read anew each time, and the descending order of keptNumbers serves both the next
 * free number and the newest-first list. Whether a game ended is read from the journal's own text,
 * so a file that does not read as a journal counts as neither ended nor unfinished, and is neither
 * removed nor offered.
 */
#include "host/journal/kept_journals.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/journal/journal.h"
#include "machine/utf8_paths.h"

namespace hoofbeat {

namespace {

namespace fs = std::filesystem;

// The numbers of the journals kept beside path, highest first.
std::vector<unsigned long> keptNumbers(const std::string& path) {
    const fs::path named = utf8Path(path);
    const std::string prefix = utf8Name(named.filename()) + ".";
    const fs::path folder = named.has_parent_path() ? named.parent_path() : fs::path(".");
    std::vector<unsigned long> numbers;
    std::error_code error;
    for (fs::directory_iterator at(folder, error), end; !error && at != end; at.increment(error)) {
        const std::string name = utf8Name(at->path().filename());
        // At most nine digits, so stoul cannot overflow even a 32-bit unsigned long; the bare
        // prefix holds no number.
        if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 9) continue;
        const std::string digits = name.substr(prefix.size());
        // A leading zero is refused because keptName could not rebuild it: 007 would become 7.
        // Names such as journal.hbj.new drop out here too.
        if (digits[0] == '0' || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        numbers.push_back(std::stoul(digits));
    }
    // Sorting through reverse iterators puts the highest first, where nextKeptName takes it.
    std::sort(numbers.rbegin(), numbers.rend());
    return numbers;
}

std::string keptName(const std::string& path, unsigned long number) { return path + "." + std::to_string(number); }

bool ended(const std::string& path) {
    const JournalReading reading = readJournalFile(path);
    return reading.journal && reading.journal->complete;
}

}  // namespace

std::string nextKeptName(const std::string& path) {
    const std::vector<unsigned long> numbers = keptNumbers(path);
    // Gaps stay empty: beside 1 and 3 the next is 4, so a higher number is a later journal.
    return keptName(path, numbers.empty() ? 1 : numbers.front() + 1);
}

bool setJournalAside(const std::string& path, std::string& problem) {
    // Both are read before the rename: afterwards path is gone, and the numbers would include the
    // journal just moved, which would then be removed along with the older ended ones.
    const bool itEnded = ended(path);
    const std::vector<unsigned long> before = keptNumbers(path);
    std::error_code error;
    fs::rename(utf8Path(path), utf8Path(nextKeptName(path)), error);
    if (error) {
        problem = error.message();
        return false;
    }
    // Only after the rename: a kill in between leaves one ended game more, never one less.
    if (itEnded) {
        for (unsigned long number : before)
            if (ended(keptName(path, number))) fs::remove(utf8Path(keptName(path, number)), error);
    }
    return true;
}

void finishSettingAside(const std::string& path) {
    const std::string fresh = path + ".new";
    std::error_code error;
    // Only a .new file that reads as a journal is moved; any other stays where it is.
    if (!fs::is_regular_file(utf8Path(fresh), error) || !readJournalFile(fresh).journal) return;
    fs::rename(utf8Path(fresh), utf8Path(fs::exists(utf8Path(path), error) ? nextKeptName(path) : path), error);
}

std::vector<std::string> unfinishedJournals(const std::string& path) {
    std::vector<std::string> found;
    const auto unfinished = [](const std::string& name) {
        const JournalReading reading = readJournalFile(name);
        return reading.journal && !reading.journal->complete;
    };
    if (unfinished(path)) found.push_back(path);
    for (unsigned long number : keptNumbers(path))
        if (unfinished(keptName(path, number))) found.push_back(keptName(path, number));
    return found;
}

std::string unfinishedGamesText(const std::vector<std::string>& journals, const std::string& program) {
    if (journals.size() == 1)
        return "The last game did not end; " + journals[0] + " can take it up again where it stopped.\n" +
               "A new game keeps that journal, as " + nextKeptName(journals[0]) + ".\n";
    std::string names;
    // Three names read "a, b and c", two read "a and b".
    for (std::size_t i = 0; i < journals.size(); ++i)
        names += (i == 0 ? "" : i + 1 == journals.size() ? " and " : ", ") + journals[i];
    return std::to_string(journals.size()) + " games did not end; their journals are " + names + ".\n" +
           "Resume takes up " + journals[0] + "; " + program + " --resume FILE takes up another.\n" +
           "A new game keeps them all; deleting a journal discards its game.\n";
}

}  // namespace hoofbeat
