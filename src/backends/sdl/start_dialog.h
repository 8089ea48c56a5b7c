#pragma once
#include <optional>
#include <string>

#include "host/journal/game_journal.h"

namespace hoofbeat {

// The desktop's own dialog, before the game's window opens, saying what
// the question says of the unfinished games: resume, start a new game, or quit (the dialog closed).
// Nothing when no dialog can be shown (no display, or SDL's dummy video).
std::optional<StartAnswer> askInDialog(const UnfinishedGames& unfinished);

}  // namespace hoofbeat
