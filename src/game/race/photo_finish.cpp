// A photo finish is only announced: the order of the hidden draw stands.
#include <algorithm>
#include <string_view>

#include "game/core/game.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

constexpr int messageRow = 24;
// Only on the eighth stretch step can an unplaced horse reach the line.
constexpr int lastArrivalStep = 8;

// An unplaced horse whose closing stride ends on the line with the third.
bool thirdPlaceDeadHeat(const Game& game) {
    const Course& course = game.course;
    if (course.thirdArrivalStep != lastArrivalStep) return false;
    for (int horse = 1; horse <= horsesPerRace; ++horse) {
        const bool placed =
            std::find(game.finishOrder.begin(), game.finishOrder.end(), horse) != game.finishOrder.end();
        if (!placed && course.lanes[static_cast<std::size_t>(horse - 1)].closingDivisor == course.thirdArrivalStep) {
            return true;
        }
    }
    return false;
}

// The first rule that holds names the places; an empty text: no photo.
std::string_view photoFinishMessage(const Game& game) {
    const Course& course = game.course;
    if (course.secondArrivalStep == 5 && course.thirdArrivalStep == 5) {
        return "    PHOTO FINISH ----  1st, 2nd, and 3rd place ---- JUDGES REVIEWING RACE";
    }
    if (course.secondArrivalStep == 5) return "    PHOTO FINISH ----  1st, and 2nd place ---- JUDGES REVIEWING RACE";
    if (course.thirdArrivalStep == course.secondArrivalStep) {
        return "    PHOTO FINISH ----  2nd, and 3rd place ---- JUDGES REVIEWING RACE";
    }
    if (thirdPlaceDeadHeat(game)) return "    PHOTO FINISH ----  3rd place ---- JUDGES REVIEWING RACE";
    return {};
}

}  // namespace

void announcePhotoFinish(Game& game) {
    const std::string_view message = photoFinishMessage(game);
    announceFinish(game.platform, game.finishOrder, message);
    if (message.empty()) return;
    printAtContinued(game.platform, messageRow, 1, message);
    pauseSeconds(game.platform, drawWhole(game.random, 3, 5));
}

}  // namespace hoofbeat
