#pragma once
// A machine file that reaches up into the game.
#include "game/core/game.h"
