#pragma once
#include <array>
#include <functional>

#include "game/betting/betting.h"

namespace hoofbeat {

struct Game;

// The race's prices per 2-dollar ticket, stake included, stored unrounded.
struct RacePayoffs {
    float win1 = 0;
    float place1 = 0;
    float show1 = 0;
    float place2 = 0;
    float show2 = 0;
    float show3 = 0;
};

// A whole number from low to low+count-1, as the game's generator draws it.
using WholeDraw = std::function<int(int low, int count)>;

// The six prices from the odds values of the first three horses; the place
// and show factors come from draw, in the order the track draws them.
RacePayoffs computePrices(const std::array<float, 3>& oddsValues, const WholeDraw& draw);
// The prices of the race being run, drawn from the game's generator.
void computePayoffs(Game& game);

// What one ticket returns against the finishing order and the prices.
float betReturn(const Bet& bet, const std::array<int, 3>& finishOrder, const RacePayoffs& payoffs);

// The end of the card: its results offered to the card's record lists, and,
// after the champion file has been updated, the track's books.
void showRacesOver(Game& game);
void offerCardResults(Game& game);
void showTrackBooks(Game& game);
void sayFarewell(Game& game);

}  // namespace hoofbeat
