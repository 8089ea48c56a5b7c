/*
 * Hands back a recorded game's keys, seed time, dates and printer results in order; next_, the
 * count of keys taken, picks the next key and decides which date applies.
 */
#include "host/journal/journal_playback.h"

#include <cstdlib>

namespace hoofbeat {

JournalPlayback::JournalPlayback(const Journal& journal, JournalMismatch mismatch)
    : journal_(journal), mismatch_(std::move(mismatch)) {}

const JournalKey& JournalPlayback::takeKey(const std::optional<ScreenView>& shown) {
    const JournalKey& key = journal_.keys[next_];
    if (!shown || screenCheck(*shown) != key.screen) {
        mismatch_("key " + std::to_string(next_ + 1) + " of " + std::to_string(journal_.keys.size()) +
                  " was taken on another screen: the journal does not fit its start files");
        // Reached only if mismatch_ returns, so a key that does not fit is never handed out.
        std::exit(1);
    }
    ++next_;
    return key;
}

std::optional<double> JournalPlayback::firstTimeOfDay() {
    if (timeRead_) return std::nullopt;
    timeRead_ = true;
    return journal_.timeOfDay;
}

std::string JournalPlayback::date() const {
    std::string date;
    // The last reading not past next_ wins: with dates at 0 and 5 keys, the second holds once five
    // are taken.
    for (const JournalDate& reading : journal_.dates)
        if (reading.keysBefore <= next_) date = reading.date;
    return date;
}

bool JournalPlayback::printerOperation() { return journal_.failedPrinterOps.count(++printerOperations_) == 0; }

}  // namespace hoofbeat
