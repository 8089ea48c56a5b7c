#pragma once
#include <string>

#include "host/journal/game_journal.h"

namespace hoofbeat {

// On the terminal's normal screen, before the game's screen opens: resume
// the unfinished game of `journal`, start a new one, or quit. The answer is
// a line; the end of input quits.
StartAnswer askOnTerminal(const std::string& journal);

}  // namespace hoofbeat
