#pragma once

namespace hoofbeat {

// Makes the folder that holds the program the current one, so that the game
// finds its own file and keeps its data files beside it. Where the program's
// folder cannot be found, the current folder stays and the game asks.
void changeToProgramFolder();

}  // namespace hoofbeat
