#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/journal/journal.h"
#include "machine/backend.h"

namespace hoofbeat {

// Called when a key of the journal meets a screen other than the one it was
// taken on: the journal does not fit its start files. It must not return.
using JournalMismatch = std::function<void(const std::string& problem)>;

// What a machine playing a journal again gives the game in place of its own
// keyboard, clock reading, date and printer: the journal's, in order.
class JournalPlayback {
public:
    JournalPlayback(const Journal& journal, JournalMismatch mismatch);
    bool keysLeft() const { return next_ < journal_.keys.size(); }
    // The next key, once the screen the game waits on is checked against it.
    const JournalKey& takeKey(const std::optional<ScreenView>& shown);
    // The journal's reading for the game's seed (the game reads the clock
    // once), nothing when the journal has none.
    std::optional<double> firstTimeOfDay();
    std::string date() const;  // as it read at this point of the game
    bool printerOperation();   // false where the journal's printer failed

private:
    const Journal& journal_;
    JournalMismatch mismatch_;
    std::size_t next_ = 0;
    bool timeRead_ = false;
    int printerOperations_ = 0;
};

}  // namespace hoofbeat
