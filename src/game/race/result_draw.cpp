// The hidden result draw: a race by random picks, decided before the bets.
// Progress and strides are single precision, as every number of the game.
#include "game/core/game.h"

namespace hoofbeat {

namespace {

constexpr int highestFastBonusRating = 67;  // the slow bonus starts one above

// A slow or fast track counts as such in the draw with chance 2/5 only.
std::string conditionOfDraw(const std::string& trackCondition, Random& random) {
    if (trackCondition == "slow" || trackCondition == "fast") {
        if (drawWhole(random, 1, 5) <= 3) return "normal";
    }
    return trackCondition;
}

float goalOf(int distance) {
    if (distance == 600) return 40;
    if (distance == 675) return 70;
    return 100;
}

// A slow track helps the slower horses, a fast track the quicker ones.
float conditionBonus(const std::string& condition, float rating, Random& random) {
    if (condition == "slow" && rating > highestFastBonusRating) return static_cast<float>(drawWhole(random, 1, 10));
    if (condition == "fast" && rating <= highestFastBonusRating) return static_cast<float>(drawWhole(random, 1, 5));
    return 0;
}

}  // namespace

ResultDraw startResultDraw(const Race& race, Random& random) {
    ResultDraw draw;
    draw.condition = conditionOfDraw(race.trackCondition, random);
    draw.goal = goalOf(race.distance);
    return draw;
}

bool takePick(ResultDraw& draw, Random& random, int horse, float rating) {
    float& progress = draw.progress[static_cast<std::size_t>(horse - 1)];
    // On a sloppy track luck outweighs the rating for most horses.
    const float stride =
        draw.condition == "sloppy" ? 40.0f / rating + static_cast<float>(drawWhole(random, 0, 9)) : 85.0f / rating;
    progress += stride;
    if (progress >= draw.goal) return true;
    const float bonus = conditionBonus(draw.condition, rating, random);
    if (bonus == 0) return false;
    progress += bonus;
    return progress >= draw.goal;
}

// Finished horses are marked here, so the field's ratings stay as loaded.
void drawFinishOrder(Game& game) {
    ResultDraw draw = startResultDraw(game.race, game.random);
    std::array<bool, horsesPerRace> finished{};
    for (int& placed : game.finishOrder) {
        for (;;) {
            int horse = drawWhole(game.random, 1, horsesPerRace);
            while (finished[static_cast<std::size_t>(horse - 1)]) horse = drawWhole(game.random, 1, horsesPerRace);
            if (takePick(draw, game.random, horse, game.race.horses[static_cast<std::size_t>(horse - 1)].rating)) {
                finished[static_cast<std::size_t>(horse - 1)] = true;
                placed = horse;
                break;
            }
        }
    }
}

}  // namespace hoofbeat
