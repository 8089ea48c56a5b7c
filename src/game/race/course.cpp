// The staged course: two random phases, then a stretch that brings the
// first three of the hidden draw to the line in their order. Positions are
// kept in double precision; they are rounded only when drawn.
#include "game/core/game.h"

namespace hoofbeat {

namespace {

constexpr int openingSteps = 5;
constexpr int middleSteps = 5;
static_assert(openingSteps + middleSteps == stepsBeforeStretch);
constexpr int winnerArrivalStep = 5;

// On a sloppy track a horse stands still in half of the steps before the stretch.
bool stuckInMud(Game& game) {
    if (game.race.trackCondition != "sloppy") return false;
    const int first = drawWhole(game.random, 1, 2);
    return drawWhole(game.random, 1, 2) == first;
}

Lane& laneOf(Course& course, int horse) { return course.lanes[static_cast<std::size_t>(horse - 1)]; }

// Emits the step, shows it, and makes its positions the ones last drawn.
void finishStep(Game& game, int& step, bool inStretch) {
    std::array<std::array<double, 3>, horsesPerRace> positions{};
    for (std::size_t k = 0; k < positions.size(); ++k) {
        Lane& lane = game.course.lanes[k];
        lane.midPosition = lane.previousPosition + (lane.position - lane.previousPosition) / 2;
        positions[k] = {lane.previousPosition, lane.midPosition, lane.position};
    }
    announceCourseStep(game.platform, ++step, positions, inStretch);
    showCourseStep(game, inStretch);
    for (Lane& lane : game.course.lanes) lane.previousPosition = lane.position;
}

// The strides of the stretch are fixed once: the placed horses' so that they
// arrive on their planned steps, every other horse's short of the line.
void planStretch(Game& game, double finishX) {
    Course& course = game.course;
    course.secondArrivalStep = drawWhole(game.random, 5, 3);
    course.thirdArrivalStep = course.secondArrivalStep + drawWhole(game.random, 0, 2);
    for (Lane& lane : course.lanes) lane.closingDivisor = drawWhole(game.random, 8, 5);
    for (Lane& lane : course.lanes) lane.stride = (finishX - lane.position) / lane.closingDivisor;
    const std::array<int, 3> arrivalSteps{winnerArrivalStep, course.secondArrivalStep, course.thirdArrivalStep};
    for (std::size_t place = 0; place < arrivalSteps.size(); ++place) {
        Lane& lane = laneOf(course, game.finishOrder[place]);
        lane.stride = (finishX - lane.position) / arrivalSteps[place];
    }
}

}  // namespace

void runCourse(Game& game) {
    const double finishX = trackLayout(game.platform.displayType).finishX;
    game.course = Course{};
    int step = 0;

    for (int s = 1; s <= openingSteps; ++s) {
        for (Lane& lane : game.course.lanes) {
            lane.stride = drawWhole(game.random, 5, 71);
            if (stuckInMud(game)) lane.stride = 0;
            lane.position += lane.stride;
        }
        finishStep(game, step, false);
    }

    for (int s = 1; s <= middleSteps; ++s) {
        for (Lane& lane : game.course.lanes) {
            lane.stride = (finishX - lane.position) / drawWhole(game.random, 5, 6);
            if (stuckInMud(game)) lane.stride = 0;
            lane.position += lane.stride;
        }
        finishStep(game, step, false);
    }

    planStretch(game, finishX);
    Lane& winner = laneOf(game.course, game.finishOrder[0]);
    Lane& second = laneOf(game.course, game.finishOrder[1]);
    for (int s = 1; s <= game.course.thirdArrivalStep; ++s) {
        for (Lane& lane : game.course.lanes) lane.position += lane.stride;
        // The first two are held on the line once they have reached it.
        if (s > winnerArrivalStep) winner.position = finishX;
        if (s > game.course.secondArrivalStep) second.position = finishX;
        finishStep(game, step, true);
    }
}

}  // namespace hoofbeat
