#pragma once
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/journal/journal.h"

namespace hoofbeat {

// The most keys a journal allows room for: ten races for ten players, each
// typing ten bets a race, three times over for the keys typed wrong.
inline constexpr std::size_t largestCardKeys = 20000;
// The room the journal of the largest card on these start files needs.
std::size_t largestJournalBytes(const DataFiles& startFiles);
// Nothing when the folder of the journal at path has that room; otherwise
// the line to report after the program's name: the file and why not.
std::optional<std::string> journalRoomProblem(std::string_view path, const DataFiles& startFiles);

// The journal as it is written. Lines are kept until it begins; then they
// become the whole file at once, and every later line is appended and
// flushed as it comes, so a killed program leaves every line before it. A
// durable journal also waits for the disk at each line, against power cuts.
// A journal that cannot be written says so once on standard error, under
// the program's name, and the game goes on without it; one that stops after
// it began is cut back to its last whole line and its stop line says where
// and why, which needs no room on the disk.
class JournalFile {
public:
    JournalFile(std::filesystem::path path, bool durable, std::string program);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    void add(std::string_view lines);
    // Writes the lines so far as the file, first setting the journal there
    // aside under the next free number when asked (setJournalAside).
    void begin(bool setAsideOld);
    bool begun() const { return begun_; }
    bool failed() const { return failed_; }

private:
    // Says why once; midCard: the journal had begun, and the game goes on past its last key.
    void fail(const std::string& why, bool midCard);
    bool write(std::string_view lines);
    // Marks the journal in its stop line: it holds keysWritten_ keys and no more.
    void markStopped(bool diskFull);

    std::filesystem::path path_;
    bool durable_;
    std::string program_;
    std::size_t bytesWritten_ = 0;  // whole lines in the file
    std::size_t keysWritten_ = 0;
    std::size_t stopLineAt_ = std::string::npos;  // in the file
    bool begun_ = false;
    bool failed_ = false;
    std::string kept_;
    std::FILE* file_ = nullptr;
};

}  // namespace hoofbeat
