#pragma once
// A host file that reaches across into the game.
#include "game/card/card.h"
