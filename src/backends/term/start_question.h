#pragma once
#include <string>

#include "host/journal/game_journal.h"

namespace hoofbeat {

// On the terminal's normal screen, before the game's screen opens, what
// the question says of the unfinished games, wrapped to the terminal's width: resume, start a new
// game, or quit. The answer is a line; the end of input quits.
StartAnswer askOnTerminal(const UnfinishedGames& unfinished);

}  // namespace hoofbeat
