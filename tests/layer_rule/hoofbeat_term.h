#pragma once
// The terminal reaching into the game.
#include "game/race/race.h"
