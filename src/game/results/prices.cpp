#include <cmath>

#include "game/core/game.h"

namespace hoofbeat {

namespace {

constexpr double priceFactor = 1.8;
constexpr double placeFloor = 2.55;
constexpr double showFloor = 2.40;

double placeFactor(const WholeDraw& draw) { return draw(60, 31) / 100.0; }
double showFactor(const WholeDraw& draw) { return draw(40, 31) / 100.0; }

float withFloor(double price, double floor) { return static_cast<float>(price < floor ? floor : price); }

// Only the show price is drawn again, until it falls below the place price;
// a factor of 0.40 always ends it. An infinite price (odds that overflow)
// cannot be lowered by any factor, so it is not drawn again.
template <typename DrawShow>
float showBelow(float place, DrawShow drawShow) {
    float show = drawShow();
    while (place <= show && std::isfinite(show)) show = drawShow();
    return show;
}

}  // namespace

RacePayoffs computePrices(const std::array<float, 3>& oddsValues, const WholeDraw& draw) {
    const double second = oddsValues[1];
    RacePayoffs prices;
    prices.win1 = static_cast<float>(priceFactor * oddsValues[0]);
    prices.place1 = withFloor(placeFactor(draw) * prices.win1, placeFloor);
    prices.show1 = showBelow(prices.place1, [&] { return withFloor(showFactor(draw) * prices.win1, showFloor); });
    prices.place2 = withFloor(placeFactor(draw) * priceFactor * second, placeFloor);
    prices.show2 =
        showBelow(prices.place2, [&] { return withFloor(showFactor(draw) * priceFactor * second, showFloor); });
    prices.show3 = withFloor(showFactor(draw) * priceFactor * oddsValues[2], showFloor);
    return prices;
}

void computePayoffs(Game& game) {
    std::array<float, 3> oddsValues{};
    for (std::size_t k = 0; k < oddsValues.size(); ++k) {
        oddsValues[k] = game.race.horses[static_cast<std::size_t>(game.finishOrder[k] - 1)].oddsValue;
    }
    game.payoffs =
        computePrices(oddsValues, [&game](int low, int count) { return drawWhole(game.random, low, count); });
}

}  // namespace hoofbeat
