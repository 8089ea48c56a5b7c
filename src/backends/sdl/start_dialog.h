#pragma once
#include <optional>
#include <string>

#include "host/journal/game_journal.h"

namespace hoofbeat {

// The desktop's own dialog, before the game's window opens: resume the
// unfinished game of `journal`, start a new one, or quit (the dialog closed).
// Nothing when no dialog can be shown (no display, or SDL's dummy video).
std::optional<StartAnswer> askInDialog(const std::string& journal);

}  // namespace hoofbeat
