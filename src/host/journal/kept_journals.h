#pragma once
// The journals kept beside the game's own: a new game sets the one before
// aside under the next free number (journal.hbj.1, .2, ...), so that no
// unfinished game is ever lost unasked; of games that ended, only the last
// is kept, for a replay.
#include <string>
#include <vector>

namespace hoofbeat {

// The name the journal at path is set aside as: path and the number after
// the highest one beside it.
std::string nextKeptName(const std::string& path);

// Sets the journal at path aside under the next free number; when its game
// had ended, the games kept that had ended too are removed. False and why
// when it cannot be moved.
bool setJournalAside(const std::string& path, std::string& problem);

// Finishes setting aside that a kill interrupted: a whole journal left as
// path + ".new" takes path's place when path is missing, or is kept under
// the next free number beside it.
void finishSettingAside(const std::string& path);

// The unfinished games that can be resumed: path's own first, when it is
// one, then those kept beside it, newest first.
std::vector<std::string> unfinishedJournals(const std::string& path);

// What the start question says about them, in sentences, each ended by a
// line feed; the first journal is the one Resume takes up.
std::string unfinishedGamesText(const std::vector<std::string>& journals, const std::string& program);

}  // namespace hoofbeat
