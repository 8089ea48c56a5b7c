/*
 * Passes calls on to an inner machine and adds to a journal file what came back from it. The
 * header goes in at construction; keys, the first time of day, changed dates, display choices and
 * failed printer operations follow as they happen. complete() adds the end line.
 */
#include "host/journalling_backend.h"

namespace hoofbeat {

JournallingBackend::JournallingBackend(Backend& inner, JournalFile& file, const DataFiles& startFiles,
                                       bool beginAtFirstKey)
    : inner_(inner), file_(file), beginAtFirstKey_(beginAtFirstKey), lastDate_(inner.date()) {
    file_.add(journalHeader(startFiles, lastDate_));
}

void JournallingBackend::complete() { file_.add(endLine()); }

std::optional<unsigned char> JournallingBackend::takeKey() {
    const std::optional<unsigned char> key = inner_.takeKey();
    if (!key) return key;
    if (beginAtFirstKey_) file_.begin(true);
    // The time is read once the key has come; the check is of the last screen shown, or 0 before
    // any.
    file_.add(keyLine({inner_.now(), *key, shown_ ? screenCheck(*shown_) : 0}));
    return key;
}

void JournallingBackend::show(const ScreenView& screen) {
    shown_.emplace(screen);
    inner_.show(screen);
}

double JournallingBackend::timeOfDay() {
    const double time = inner_.timeOfDay();
    if (!timeRead_) file_.add(timeLine(time));
    timeRead_ = true;
    return time;
}

std::string JournallingBackend::date() {
    std::string date = inner_.date();
    if (date != lastDate_) file_.add(dateLine(date));
    lastDate_ = date;
    return date;
}

void JournallingBackend::displayChosen(char displayType) {
    file_.add(displayLine(displayType));
    inner_.displayChosen(displayType);
}

bool JournallingBackend::printerOperation(bool done) {
    ++printerOperations_;
    // Successes count too: when two operations succeed and the next fails, 3 is written.
    if (!done) file_.add(printerFailedLine(printerOperations_));
    return done;
}

}  // namespace hoofbeat
