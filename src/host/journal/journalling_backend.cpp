/*
 * Wraps a running machine and turns what the game gets from it into journal lines, then hands the
 * same answer on. The constructor adds the header, so it leads the lines kept until the file
 * begins. Depending on begin_, the first key or the first clock reading begins the file; with
 * ByOwner nothing here does. The last screen stays in shown_ so that a key can carry its check.
 */
#include "host/journal/journalling_backend.h"

#include <algorithm>
#include <filesystem>

#include "host/journal/data_files.h"
#include "machine/utf8_paths.h"

namespace hoofbeat {

JournallingBackend::JournallingBackend(Backend& inner, JournalFile& file, const DataFiles& startFiles, Begin begin)
    : inner_(inner), file_(file), begin_(begin), lastDate_(inner.date()) {
    file_.add(journalHeader(startFiles, lastDate_));
}

void JournallingBackend::complete() { file_.add(endLine()); }

std::optional<unsigned char> JournallingBackend::takeKey() {
    const std::optional<unsigned char> key = inner_.takeKey();
    if (!key) return key;
    // Called for every key: once the file has begun or failed, begin does nothing.
    if (begin_ == Begin::AtFirstKey) file_.begin(true);
    file_.add(keyLine({inner_.now(), *key, shown_ ? screenCheck(*shown_) : 0}));
    return key;
}

void JournallingBackend::show(const ScreenView& screen) {
    shown_.emplace(screen);
    inner_.show(screen);
}

double JournallingBackend::timeOfDay() {
    const double time = inner_.timeOfDay();
    // Added before begin, so the file's first write already holds the time line.
    if (!timeRead_) file_.add(timeLine(time));
    if (!timeRead_ && begin_ == Begin::AtTimeOfDay) file_.begin(false);
    timeRead_ = true;
    return time;
}

std::string JournallingBackend::date() {
    std::string date = inner_.date();
    // Compared with the last reading, not the first: a date that changes and changes back gives
    // two lines.
    if (date != lastDate_) file_.add(dateLine(date));
    lastDate_ = date;
    return date;
}

void JournallingBackend::displayChosen(char displayType) {
    file_.add(displayLine(displayType));
    inner_.displayChosen(displayType);
}

void JournallingBackend::fileWriting(const std::string& path, std::size_t offset, std::span<const unsigned char> bytes,
                                     bool wholeFile) {
    const std::string name = utf8Name(utf8Path(path).filename());
    if (name == "horses.dat" || name == "players.dat") {
        // What the file becomes: the bytes over what it holds now.
        std::string problem;
        std::string after = wholeFile ? std::string() : wholeRegularFile(path, problem).value_or(std::string());
        // A write past the end grows the file: 128 bytes at offset 256 over 300 bytes give 384.
        if (after.size() < offset + bytes.size()) after.resize(offset + bytes.size(), '\0');
        std::copy(bytes.begin(), bytes.end(), after.begin() + static_cast<std::ptrdiff_t>(offset));
        file_.add(writtenLine({name, bytesCheck(after)}));
    }
    inner_.fileWriting(path, offset, bytes, wholeFile);
}

bool JournallingBackend::printerOperation(bool done) {
    ++printerOperations_;
    if (!done) file_.add(printerFailedLine(printerOperations_));
    return done;
}

}  // namespace hoofbeat
