/*
 * Defines the journal's text form in both directions and the checks that tie a journal to its
 * game. The line functions each give one finished line, journalHeader() joins the ones that must
 * come first, and readJournal() takes the same lines apart strictly, giving either a whole Journal
 * or a problem. A start file travels as size, checksum and Base64, so that damage shows on
 * reading. laterChange() uses the checksums of written files to tell whether the folder still
 * holds what that game left. A change to a line's form has to be made in its writer and its reader
 * together.
 */
#include "host/journal/journal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "host/journal/data_files.h"
#include "host/journal/kept_journals.h"
#include "machine/backend.h"
#include "machine/utf8_paths.h"

namespace hoofbeat {

namespace {

constexpr std::string_view magic = "HOOFBEAT JOURNAL ";
// Room for "stop" and the most keys a size_t counts, with the longer reason.
constexpr std::size_t stopLineWidth = 40;
constexpr int firstVersionWithStop = 3;
constexpr std::string_view base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four digits of six bits; a short last group is filled with zero bits and
// padded with =. The two bytes of Hi make the group 0x486900, whose digits are 18, 6, 36 and 0;
// the last lies beyond count, so the text is SGk=.
std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = 0;
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        for (std::size_t k = 0; k < 3; ++k) {
            group = group << 8 | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out += k <= count ? base64Digits[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return out;
}

// Takes padding only in the last group, as its last one or two characters, with no digit after it.
// Each padding character counts as zero bits and costs one byte: SGk= has one, so two bytes come
// out. Empty text gives an empty string, not a failure.
std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char ch = text[i + k];
            const bool last = i + 4 == text.size();
            std::uint32_t digit = 0;
            if (ch == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                ++padding;
            } else {
                const std::size_t at = base64Digits.find(ch);
                if (at == std::string_view::npos || padding > 0) return std::nullopt;
                digit = static_cast<std::uint32_t>(at);
            }
            group = group << 6 | digit;
        }
        for (int k = 0; k < 3 - padding; ++k) out += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
    }
    return out;
}

// Blanks are not merged, and a blank at the end yields an empty last word. The line of an empty
// data file depends on this: its Base64 word is empty, yet readFileLine() must count four words.
// An empty line gives one empty word, so the first word can be read without a test.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t blank = line.find(' ', start);
        out.push_back(line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return out;
}

// The whole text has to be the number: 12x fails because parsing stops before the end, and a value
// too large for T fails too.
template <typename T>
std::optional<T> number(std::string_view text, int base = 10) {
    T value{};
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value, base);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

// Digits with at most one point among them, as the journal writes its times.
std::optional<double> fixedNumber(std::string_view text) {
    const std::size_t point = text.find('.');
    const bool digitsOnly =
        std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    // Without a point, npos + 1 wraps to 0, and the second search runs over the whole text and
    // finds none.
    if (text.empty() || !digitsOnly || text.find('.', point + 1) != std::string_view::npos || text.front() == '.' ||
        text.back() == '.')
        return std::nullopt;
    return std::strtod(std::string(text).c_str(), nullptr);
}

// Exactly eight digits, as hex8() writes them, so a check that lost a digit is refused and not
// read as a smaller number.
std::optional<std::uint32_t> hexCheck(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    return number<std::uint32_t>(text, 16);
}

// The form is a two-digit month, a two-digit day and a four-digit year. Only the ranges are
// tested, the day up to 31 in whatever month.
bool isDate(std::string_view text) {
    if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return false;
    const int month = (text[0] - '0') * 10 + (text[1] - '0');
    const int day = (text[3] - '0') * 10 + (text[4] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string hex8(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08x", static_cast<unsigned>(value));
    return buffer;
}

// A missing file and an empty one stay distinct: the first gives the word missing, the second size
// 0, the check 811c9dc5 and a blank with nothing after it.
std::string fileLine(std::string_view name, const std::optional<std::string>& bytes) {
    if (!bytes) return std::string(name) + " missing\n";
    return std::string(name) + " " + std::to_string(bytes->size()) + " " + hex8(bytesCheck(*bytes)) + " " +
           base64(*bytes) + "\n";
}

// One start file's line; false when it is not that file's line or its bytes are damaged.
bool readFileLine(std::string_view line, std::string_view name, std::optional<std::string>& bytes) {
    const std::vector<std::string_view> w = words(line);
    if (w.size() == 2 && w[0] == name && w[1] == "missing") {
        bytes.reset();
        return true;
    }
    if (w.size() != 4 || w[0] != name) return false;
    const auto size = number<std::size_t>(w[1]);
    const auto check = hexCheck(w[2]);
    bytes = fromBase64(w[3]);
    return size && check && bytes && bytes->size() == *size && bytesCheck(*bytes) == *check;
}

// The header's stop line: false when it is none.
bool readStopLine(std::string_view line, std::optional<JournalStop>& stop) {
    if (line.size() != stopLineWidth) return false;
    // For a line of blanks only, npos + 1 is 0 and the whole line goes, which the word count then
    // refuses.
    line.remove_suffix(line.size() - (line.find_last_not_of(' ') + 1));
    const std::vector<std::string_view> w = words(line);
    if (w.size() == 2 && w[0] == "stop" && w[1] == "-") return true;
    if (w.size() != 3 || w[0] != "stop" || (w[2] != "full" && w[2] != "failed")) return false;
    const auto keys = number<std::size_t>(w[1]);
    if (!keys) return false;
    stop = JournalStop{*keys, w[2] == "full"};
    return true;
}

// One line after the header; false when it is none this version writes.
bool readEvent(std::string_view line, Journal& journal) {
    const std::vector<std::string_view> w = words(line);
    const std::string_view kind = w[0];
    if (kind == "key" && w.size() == 4) {
        const auto time = fixedNumber(w[1]);
        const auto key = w[2].size() == 2 ? number<unsigned>(w[2], 16) : std::nullopt;
        const auto screen = hexCheck(w[3]);
        // Times may repeat but not run backwards; the first key is measured against 0.
        const double earliest = journal.keys.empty() ? 0.0 : journal.keys.back().time;
        if (!time || !key || !screen || !std::isfinite(*time) || *time < earliest) return false;
        journal.keys.push_back({*time, static_cast<unsigned char>(*key), *screen});
        return true;
    }
    if (kind == "time" && w.size() == 2 && !journal.timeOfDay) {
        const auto time = fixedNumber(w[1]);
        if (!time || !(*time >= 0 && *time < 86400)) return false;
        journal.timeOfDay = *time;
        return true;
    }
    if (kind == "date" && w.size() == 2 && isDate(w[1])) {
        // The number of keys read so far records where the date falls: one that follows three key
        // lines is stored with 3.
        journal.dates.push_back({journal.keys.size(), std::string(w[1])});
        return true;
    }
    if (kind == "display" && w.size() == 2 && (w[1] == "c" || w[1] == "h") && journal.display == 0) {
        journal.display = w[1][0];
        return true;
    }
    if (kind == "printer-failed" && w.size() == 2) {
        const auto op = number<int>(w[1]);
        if (!op || *op < 1) return false;
        journal.failedPrinterOps.insert(*op);
        return true;
    }
    if (kind == "written" && w.size() == 3 && journal.version >= 2 && (w[1] == "horses.dat" || w[1] == "players.dat")) {
        const auto check = hexCheck(w[2]);
        if (!check) return false;
        journal.written.push_back({std::string(w[1]), *check});
        return true;
    }
    if (kind == "end" && w.size() == 1) {
        journal.complete = true;
        return true;
    }
    return false;
}

}  // namespace

// readJournal() finds the first lines by position, so this order is fixed: version, horses.dat,
// players.dat, date, stop.
std::string journalHeader(const DataFiles& startFiles, std::string_view date) {
    return std::string(magic) + std::to_string(journalVersion) + "\n" + fileLine("horses.dat", startFiles.horses) +
           fileLine("players.dat", startFiles.players) + dateLine(date) + stopLine(std::nullopt);
}

// Both forms are padded to the same 40 characters plus a line feed, so one can take the other's
// place without moving what follows. The longest, with a 20-digit count and the word failed, takes
// 32 characters, so resize() does not cut it.
std::string stopLine(const std::optional<JournalStop>& stop) {
    std::string line = "stop";
    line += stop ? " " + std::to_string(stop->keys) + (stop->diskFull ? " full" : " failed") : " -";
    line.resize(stopLineWidth, ' ');
    return line + "\n";
}

std::string timeLine(double timeOfDay) {
    // The fewest decimals that read back as the very same number: the seed depends on every bit.
    char buffer[512];
    // For 43200.25 the loop tries 43200 and 43200.2 and stops at 43200.25. The plain decimal form
    // matters, as fixedNumber() refuses an exponent.
    for (int decimals = 0; decimals <= 40; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, timeOfDay);
        if (std::strtod(buffer, nullptr) == timeOfDay) break;
    }
    return "time " + std::string(buffer) + "\n";
}

std::string dateLine(std::string_view date) { return "date " + std::string(date) + "\n"; }

std::string displayLine(char display) { return std::string("display ") + display + "\n"; }

// A key 0x0d at time 12.5 with screen check 0xbeef gives "key 12.500 0d 0000beef"; the time keeps
// three decimals, and readEvent() insists on both hex widths.
std::string keyLine(const JournalKey& key) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "key %.3f %02x %08x\n", key.time, key.key, static_cast<unsigned>(key.screen));
    return buffer;
}

std::string printerFailedLine(int operation) { return "printer-failed " + std::to_string(operation) + "\n"; }

std::string writtenLine(const JournalWrite& write) { return "written " + write.name + " " + hex8(write.check) + "\n"; }

std::string endLine() { return "end\n"; }

JournalReading readJournal(std::string_view text) {
    JournalReading reading;
    // A kill or a power cut can leave the last line half written: it is left out.
    if (!text.empty() && text.back() != '\n') {
        const std::size_t lastFeed = text.rfind('\n');
        text = lastFeed == std::string_view::npos ? std::string_view() : text.substr(0, lastFeed + 1);
        reading.lastLineCut = true;
    }
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        // The search cannot miss, since by now the text is empty or ends with a line feed.
        const std::size_t feed = text.find('\n', start);
        std::string_view line = text.substr(start, feed - start);
        // A journal saved again by a Windows editor ends its lines with CR LF.
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        start = feed + 1;
    }

    if (lines.empty() || lines[0].substr(0, magic.size()) != magic) {
        reading.problem = "it is not a HOOFBEAT journal";
        return reading;
    }
    const auto version = number<int>(lines[0].substr(magic.size()));
    if (!version || *version < oldestJournalVersion || *version > journalVersion) {
        reading.problem = "it is a journal of another version (" + std::string(lines[0].substr(magic.size())) +
                          "); this game reads versions " + std::to_string(oldestJournalVersion) + " to " +
                          std::to_string(journalVersion);
        return reading;
    }
    const std::size_t headerLines = *version >= firstVersionWithStop ? 5 : 4;
    if (lines.size() < headerLines) {
        reading.problem = "it ends before its start is complete";
        return reading;
    }
    Journal journal;
    journal.version = *version;
    if (!readFileLine(lines[1], "horses.dat", journal.startFiles.horses) ||
        !readFileLine(lines[2], "players.dat", journal.startFiles.players)) {
        reading.problem = "its start files are damaged";
        return reading;
    }
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const bool dateAtStart = i == 3;
        const bool stopAtStart = i == 4 && headerLines == 5;
        // From version 3 the fifth line is the stop line and nothing else; in older journals the
        // same place already holds an ordinary event.
        if (stopAtStart) {
            if (!readStopLine(lines[i], journal.stopped)) {
                reading.problem = "line 5 is not a journal line";
                return reading;
            }
            continue;
        }
        // A line after the end line is refused because complete is tested first. The fourth line
        // may parse as another kind of event, but with no date in the list by then it is refused
        // as well.
        if (journal.complete || !readEvent(lines[i], journal) || (dateAtStart && journal.dates.empty())) {
            reading.problem = "line " + std::to_string(i + 1) + " is not a journal line";
            return reading;
        }
    }
    // Handed over only when every line has passed, so a caller never sees a partly read journal.
    reading.journal = std::move(journal);
    return reading;
}

std::optional<std::string> journalText(const std::string& path, std::string& problem) {
    std::optional<std::string> text = wholeRegularFile(path, problem);
    // wholeRegularFile() reports a missing file by an empty problem; here that is a failure and
    // needs a reason to show.
    if (!text && problem.empty()) problem = std::strerror(ENOENT);
    return text;
}

JournalReading readJournalFile(const std::string& path) {
    JournalReading reading;
    if (const std::optional<std::string> text = journalText(path, reading.problem)) reading = readJournal(*text);
    return reading;
}

std::optional<std::string> journalLeftNotice(const std::string& path, const std::string& program) {
    std::error_code error;
    if (!std::filesystem::exists(utf8Path(path), error)) return std::nullopt;
    const JournalReading reading = readJournalFile(path);
    const std::string setAside = "it is set aside as " + nextKeptName(path) + " when this game takes its first key";
    if (!reading.journal) return program + ": " + path + " cannot be resumed (" + reading.problem + "); " + setAside;
    if (reading.journal->complete) return std::nullopt;
    return program + ": the last game did not end: " + program + " --resume takes it up again from " + path + "; " +
           setAside;
}

std::optional<std::string> laterChange(const Journal& journal, const DataFiles& folderFiles) {
    // A journal of the first version kept no checks of what its game wrote.
    if (journal.version < 2) return std::nullopt;
    const auto changed = [&](const std::string& name, const std::optional<std::string>& start,
                             const std::optional<std::string>& now) {
        // Content equal to the start file, or to any write the journal recorded and not just the
        // last, is that game's own. A file that was there at the start and is gone now counts as
        // changed.
        if (now == start) return false;
        if (!now) return true;
        const std::uint32_t check = bytesCheck(*now);
        return std::none_of(journal.written.begin(), journal.written.end(),
                            [&](const JournalWrite& w) { return w.name == name && w.check == check; });
    };
    // Pointers spare a copy of both files' contents; the first changed file decides the message.
    for (const auto& [name, start, now] :
         {std::tuple{"horses.dat", &journal.startFiles.horses, &folderFiles.horses},
          std::tuple{"players.dat", &journal.startFiles.players, &folderFiles.players}}) {
        if (!changed(name, *start, *now)) continue;
        // No later game: that one went on after its journal stopped, and wrote what the journal never saw.
        if (journal.stopped)
            return "its journal stopped at key " + std::to_string(journal.stopped->keys) +
                   (journal.stopped->diskFull ? " because the disk was full" : " because it could not be written") +
                   ", and the game went on without it; " + name + " holds what it did after, which resuming " +
                   "would undo";
        return std::string(name) + " has changed since that game stopped; resuming it would undo the later " +
               "game's results";
    }
    return std::nullopt;
}

namespace {

constexpr std::uint32_t fnvStart = 2166136261u;

// The FNV-1a step: xor first, then multiply, wrapping at 32 bits. Journals on disk hold its
// results, so a different step would make their start files look damaged.
std::uint32_t fnvAdd(std::uint32_t hash, unsigned char byte) { return (hash ^ byte) * 16777619u; }

}  // namespace

std::uint32_t bytesCheck(std::string_view bytes) {
    std::uint32_t hash = fnvStart;
    // The loop takes unsigned char so that bytes above 127 give the same check whether or not char
    // is signed.
    for (unsigned char byte : bytes) hash = fnvAdd(hash, byte);
    return hash;
}

// Covers the mode, the display type, the text cells and the cursor, each added as one byte. The
// order is part of the result: journals store this check with their keys, so another order or one
// more field would make the checks in existing journals differ.
std::uint32_t screenCheck(const ScreenView& screen) {
    std::uint32_t hash = fnvAdd(fnvStart, screen.mode == ScreenMode::Text ? 't' : 'g');
    hash = fnvAdd(hash, static_cast<unsigned char>(screen.displayType));
    for (const auto& row : screen.text.cells)
        for (unsigned char cell : row) hash = fnvAdd(hash, cell);
    hash = fnvAdd(hash, static_cast<unsigned char>(screen.text.row));
    return fnvAdd(hash, static_cast<unsigned char>(screen.text.column));
}

}  // namespace hoofbeat
