#pragma once
// The journal of a game: what it started with and every key it took, in
// order. A game is fixed by its time of day, its date, the data files it
// started with and its keys, so a journal plays it again exactly.
//
// The file is text, one line an entry, each ended by a line feed:
//
//   HOOFBEAT JOURNAL 3                     the format and its version
//   horses.dat 6400 1f0c33a2 <base64>      each start file: size, check, bytes
//   players.dat missing                    ... or that it was missing
//   date 12-24-2026                        the date at the start
//   stop -                                 the journal goes on (blanks to a fixed width)
//   time 45000.25                          the game's reading of the clock
//   display c                              the graphics display answered
//   key 12.345 6e 9f3a01bc                 a key: platform time, byte, screen check
//   date 12-25-2026                        a later reading of another date
//   printer-failed 3                       printer operation 3 (from 1) failed
//   written horses.dat 5d1e07c4            a data file is about to become bytes of this check
//   end                                    the game ended normally
//
// The first five lines are the header; the others come in the order they
// happened. The check of a key is screenCheck of the screen the game waited
// on, so that a journal played on other start files is caught at its first
// key that no longer fits. The check of a file is the same hash of its bytes.
//
// A written line comes just before the game writes the file, so the file on
// the disk is always the start file or one the journal names: a resume can
// tell a file that a later game changed. The stop line keeps its width so
// that a journal that can no longer grow (a full disk) can still be marked
// where it stands: "stop 37 full" says that it stopped after 37 keys because
// the disk was full, "stop 37 failed" that writing failed otherwise, and the
// game went on without it. Versions 1 (without written lines) and 2
// (without the stop line) are still read and resumed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hoofbeat {

struct ScreenView;

inline constexpr int journalVersion = 3;
inline constexpr int oldestJournalVersion = 1;
inline constexpr std::string_view journalFileName = "journal.hbj";

// The game's data files as they stand; nothing for a missing file.
struct DataFiles {
    std::optional<std::string> horses;   // horses.dat
    std::optional<std::string> players;  // players.dat
    bool operator==(const DataFiles&) const = default;
};

struct JournalKey {
    double time = 0;  // on the platform clock, when the game took it
    unsigned char key = 0;
    std::uint32_t screen = 0;  // screenCheck of the screen the game waited on
    bool operator==(const JournalKey&) const = default;
};

// A reading of the date that differed from the one before, once `keysBefore` keys were taken.
struct JournalDate {
    std::size_t keysBefore = 0;
    std::string date;
    bool operator==(const JournalDate&) const = default;
};

// What a data file was about to become.
struct JournalWrite {
    std::string name;  // horses.dat or players.dat
    std::uint32_t check = 0;
    bool operator==(const JournalWrite&) const = default;
};

// Where a journal stopped while its game went on: after this many keys,
// because the disk was full or writing failed otherwise.
struct JournalStop {
    std::size_t keys = 0;
    bool diskFull = false;
    bool operator==(const JournalStop&) const = default;
};

struct Journal {
    int version = journalVersion;
    DataFiles startFiles;
    std::vector<JournalDate> dates;   // the first is the date at the start
    std::optional<double> timeOfDay;  // the clock as the game read it for its seed
    char display = 0;                 // 'c' or 'h' once answered
    std::vector<JournalKey> keys;
    std::set<int> failedPrinterOps;  // lines and form feeds, counted from 1
    std::vector<JournalWrite> written;
    bool complete = false;  // the game ended normally
    std::optional<JournalStop> stopped;
    bool operator==(const Journal&) const = default;
};

// The lines of a journal, each with its line feed.
std::string journalHeader(const DataFiles& startFiles, std::string_view date);
std::string timeLine(double timeOfDay);
std::string dateLine(std::string_view date);
std::string displayLine(char display);
std::string keyLine(const JournalKey& key);
std::string printerFailedLine(int operation);
std::string writtenLine(const JournalWrite& write);
std::string endLine();
// The header's stop line, of the same width whatever it says: nothing, the journal goes on.
std::string stopLine(const std::optional<JournalStop>& stop);

struct JournalReading {
    std::optional<Journal> journal;  // nothing: the text is no journal this game can play
    std::string problem;             // why not, as a clause: "line 7 is not a journal line"
    bool lastLineCut = false;        // an unfinished last line was left out
};

JournalReading readJournal(std::string_view text);
// The file's text; nothing and why when it cannot be read.
std::optional<std::string> journalText(const std::string& path, std::string& problem);

// The journal in a file, read and checked.
JournalReading readJournalFile(const std::string& path);
// At a normal start of `program`: the one line to say on standard error
// about the journal a game left in `path` (unfinished, or damaged), nothing
// when it ended normally or there is none. It stays there until this game
// takes its first key.
std::optional<std::string> journalLeftNotice(const std::string& path, const std::string& program);

// Why the journal's game cannot be resumed over the folder's data files as
// they stand: one of them is neither its start file nor one the game wrote,
// so a later game has changed it. Nothing when it can be.
std::optional<std::string> laterChange(const Journal& journal, const DataFiles& folderFiles);

// FNV-1a over the bytes, the check of the start files.
std::uint32_t bytesCheck(std::string_view bytes);
// The check of a key: the screen's mode, adapter, cells and cursor.
std::uint32_t screenCheck(const ScreenView& screen);

}  // namespace hoofbeat
