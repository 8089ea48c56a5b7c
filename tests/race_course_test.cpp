/*
 * Runs whole races on a scripted game and checks the recorded movement of all eight horses, then
 * measures how often the photo-finish message appears. The helper seeds the generator, runs one
 * course and reads each step back from the trace; the rule checks then walk those steps through
 * opening, middle and stretch. Lanes count from 0 while horse numbers in a finish order count from
 * 1, so the code subtracts one whenever it compares them. Several tests replay draws from the same
 * seed, which ties them to the exact order in which the course consumes random numbers.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/game.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

using test::eventsOf;
using test::Json;
using test::VirtualGame;

// The trace writes positions to a millionth.
constexpr double traced = 2e-6;

// One lane's x positions in one step, in the order the trace lists them: where the horse stood,
// the halfway point, and where it ends.
struct LaneStep {
    double previous, mid, position;
};
using CourseStep = std::array<LaneStep, horsesPerRace>;

// Element 0 of steps is step 1 of the race. The course is copied out because the game it belongs
// to is destroyed when the helper returns.
struct CourseRun {
    std::vector<CourseStep> steps;
    Course course;
};

// The seed is set last, right before the run, so a given seed, condition and finish order repeat
// the same race.
CourseRun runTracedCourse(char displayType, const std::string& condition, std::array<int, 3> finishOrder, double seed) {
    VirtualGame vg;
    Game& game = *vg.game;
    setDisplayType(game.platform, displayType);
    game.race.trackCondition = condition;
    game.finishOrder = finishOrder;
    game.random = seedRandom(seed);
    runCourse(game);

    CourseRun run;
    run.course = game.course;
    int expectedStep = 1;
    for (const Json& event : eventsOf(vg.trace(), "course")) {
        // Steps must be numbered 1, 2, 3 and so on without gap or repeat. EXPECT is used because
        // gtest's ASSERT macros need a function that returns void.
        EXPECT_EQ(event["step"].number(), expectedStep++);
        CourseStep step{};
        EXPECT_EQ(event["lanes"].size(), 8u);
        for (std::size_t k = 0; k < step.size(); ++k) {
            const Json& lane = event["lanes"][k];
            step[k] = {lane[0].number(), lane[1].number(), lane[2].number()};
        }
        run.steps.push_back(step);
    }
    return run;
}

// Horse numbers start at 1 and lanes at 0, so horse 8 is looked up as lane 7.
bool isPlaced(const std::array<int, 3>& finishOrder, std::size_t lane) {
    for (int horse : finishOrder)
        if (static_cast<std::size_t>(horse - 1) == lane) return true;
    return false;
}

// The rules every course keeps, whatever was drawn.
void checkCourse(const CourseRun& run, double finishX, const std::array<int, 3>& finishOrder, bool sloppy) {
    const Course& course = run.course;
    ASSERT_GE(course.secondArrivalStep, 5);
    ASSERT_LE(course.secondArrivalStep, 7);
    ASSERT_TRUE(course.thirdArrivalStep == course.secondArrivalStep ||
                course.thirdArrivalStep == course.secondArrivalStep + 1);
    // Ten steps come before the stretch, and the race ends when the third horse arrives: an
    // arrival at stretch step 6 gives 16 steps. This has to be fatal, since the stretch check
    // below indexes step 10 directly.
    ASSERT_EQ(run.steps.size(), static_cast<std::size_t>(10 + course.thirdArrivalStep));

    for (std::size_t s = 0; s < run.steps.size(); ++s) {
        SCOPED_TRACE("step " + std::to_string(s + 1));
        for (std::size_t k = 0; k < horsesPerRace; ++k) {
            SCOPED_TRACE("lane " + std::to_string(k + 1));
            const LaneStep& lane = run.steps[s][k];
            // Each step must begin where the last one ended; before the first step that is the
            // gate at 0.
            const double lastDrawn = s == 0 ? 0 : run.steps[s - 1][k].position;
            EXPECT_NEAR(lane.previous, lastDrawn, traced);
            // A move from 100 to 140 must therefore show 120 as its middle picture.
            EXPECT_NEAR(lane.mid, lane.previous + (lane.position - lane.previous) / 2, traced);
            EXPECT_LE(lane.position, finishX + traced) << "never beyond the line";
            const double stride = lane.position - lane.previous;
            EXPECT_GE(stride, -traced);
            if (s < 5) {
                // Opening: a whole stride of 5 to 75, or a stand-still in the mud.
                EXPECT_NEAR(stride, std::round(stride), traced);
                // Only a sloppy track excuses a zero stride; on the other conditions it falls
                // through and fails the minimum of 5.
                if (!(sloppy && stride == 0)) {
                    EXPECT_GE(stride, 5);
                    EXPECT_LE(stride, 75);
                }
            } else if (s < 10) {
                // Middle: a fifth to a tenth of the way left, or a stand-still.
                const double left = finishX - lane.previous;
                // With the line at 570 and a horse at 270, 300 is left, so the stride must lie
                // between 30 and 60.
                if (!(sloppy && stride == 0)) {
                    EXPECT_GE(stride, left / 10 - traced);
                    EXPECT_LE(stride, left / 5 + traced);
                }
            }
        }
    }

    // The stretch: fixed strides, the placed horses on the line at their steps.
    const std::size_t stretchStart = 10;
    // Stretch steps on which first, second and third reach the line. The winner's is fixed at 5;
    // the other two are drawn per race.
    const std::array<int, 3> arrival{5, course.secondArrivalStep, course.thirdArrivalStep};
    for (std::size_t k = 0; k < horsesPerRace; ++k) {
        SCOPED_TRACE("lane " + std::to_string(k + 1));
        const double start = run.steps[stretchStart - 1][k].position;
        // Zero marks a horse that is not placed, which is unambiguous because real arrival steps
        // start at 5.
        int arrivesAt = 0;
        for (std::size_t place = 0; place < 3; ++place)
            if (static_cast<std::size_t>(finishOrder[place] - 1) == k) arrivesAt = arrival[place];
        for (std::size_t s = stretchStart; s < run.steps.size(); ++s) {
            const int stretchStep = static_cast<int>(s - stretchStart + 1);
            const double position = run.steps[s][k].position;
            if (arrivesAt > 0) {
                // A horse that has arrived must stay on the line while the race runs on for the
                // third horse.
                if (stretchStep >= arrivesAt) {
                    EXPECT_NEAR(position, finishX, traced) << stretchStep;
                } else {
                    EXPECT_LT(position, finishX - 1e-3) << stretchStep;
                }
                if (stretchStep <= arrivesAt) {
                    // The distance left at the start of the stretch is split into equal strides.
                    // From 470 to 570 with arrival at step 5, each stride is 20, so step 3 stands
                    // at 530. The wider tolerance leaves room for rounding in both traced
                    // positions.
                    EXPECT_NEAR(position - start, (finishX - start) * stretchStep / arrivesAt, 1e-5);
                }
            } else {
                // An unplaced horse covers one part in closingDivisor per step: with 100 left and
                // divisor 10 it has gained 70 after seven steps.
                const int divisor = course.lanes[k].closingDivisor;
                EXPECT_NEAR(position - start, (finishX - start) * stretchStep / divisor, 1e-5) << stretchStep;
            }
        }
        if (arrivesAt == 0) {
            const double end = run.steps.back()[k].position;
            // Divisors run from 8 to 12 and the third arrival is at most 8, so an unplaced horse
            // touches the line only when both are 8, and then on the last step.
            if (course.lanes[k].closingDivisor == course.thirdArrivalStep) {
                EXPECT_NEAR(end, finishX, traced);
            } else {
                EXPECT_LT(end, finishX - 1e-3);
            }
        }
    }
}

TEST(RunCourse, EveryCourseKeepsItsRulesOnEveryConditionAndBothDisplays) {
    const std::array<std::array<int, 3>, 4> orders{{{1, 2, 3}, {8, 1, 5}, {4, 6, 8}, {7, 3, 2}}};
    std::set<std::pair<int, int>> arrivalPairs;
    // Unlike i, this counter is not reset per condition, so all 320 courses (2 displays, 4
    // conditions, 40 runs) get a seed of their own.
    int run = 0;
    for (char displayType : {'c', 'h'}) {
        const double finishX = displayType == 'c' ? 570 : 623;
        for (const char* condition : {"slow", "normal", "sloppy", "fast"}) {
            for (int i = 0; i < 40; ++i, ++run) {
                const auto& order = orders[static_cast<std::size_t>(i) % orders.size()];
                SCOPED_TRACE(std::string(1, displayType) + " " + condition + " run " + std::to_string(i));
                const CourseRun course = runTracedCourse(displayType, condition, order, 1000.0 + run);
                checkCourse(course, finishX, order, std::string(condition) == "sloppy");
                arrivalPairs.insert({course.course.secondArrivalStep, course.course.thirdArrivalStep});
                for (const Lane& lane : course.course.lanes) {
                    EXPECT_GE(lane.closingDivisor, 8);
                    EXPECT_LE(lane.closingDivisor, 12);
                }
            }
        }
    }
    // Comparing whole sets demands both that each of the six pairs turns up and that no other
    // does, such as third arriving two steps after second.
    EXPECT_EQ(arrivalPairs, (std::set<std::pair<int, int>>{{5, 5}, {5, 6}, {6, 6}, {6, 7}, {7, 7}, {7, 8}}));
}

TEST(RunCourse, OnASloppyTrackHorsesStandStillInHalfTheStepsBeforeTheStretchOnly) {
    for (const char* condition : {"sloppy", "normal"}) {
        SCOPED_TRACE(condition);
        int before = 0, stillBefore = 0, stillInStretch = 0;
        for (int i = 0; i < 60; ++i) {
            const std::array<int, 3> order{2, 4, 6};
            const CourseRun run = runTracedCourse('c', condition, order, 50.0 + i);
            for (std::size_t s = 0; s < run.steps.size(); ++s) {
                for (std::size_t k = 0; k < horsesPerRace; ++k) {
                    const bool still = run.steps[s][k].position == run.steps[s][k].previous;
                    // A placed horse waiting on the line is not stuck in the mud and must not be
                    // counted. Unplaced horses need no such exception, as they reach the line on
                    // the last step at the earliest.
                    const bool held = isPlaced(order, k) && run.steps[s][k].previous == 570;
                    if (s < 10) {
                        ++before;
                        stillBefore += still;
                    } else {
                        stillInStretch += still && !held;
                    }
                }
            }
        }
        if (std::string(condition) == "sloppy") {
            // The share rests on 60 races of 10 steps and 8 lanes, 4800 samples in all.
            EXPECT_NEAR(stillBefore / double(before), 0.5, 0.05);
        } else {
            EXPECT_EQ(stillBefore, 0);
        }
        EXPECT_EQ(stillInStretch, 0);
    }
}

// Each lane draws its stride, then the two numbers that may stop it in the mud.
TEST(RunCourse, OpeningStepDrawsLaneByLaneStrideFirst) {
    for (double seed : {3.0, 40.0, 500.0}) {
        const CourseRun run = runTracedCourse('c', "sloppy", {1, 2, 3}, seed);
        Random replay = seedRandom(seed);
        for (std::size_t k = 0; k < horsesPerRace; ++k) {
            // The arguments are the lowest value and how many values there are, so 71 values from
            // 5 give 5 to 75.
            const int stride = drawWhole(replay, 5, 71);
            const int first = drawWhole(replay, 1, 2);
            // Two draws from 1 and 2 agree half the time, and agreement means no move. The stride
            // is drawn even then, so each lane takes three draws; skipping one would shift the
            // numbers of the lanes after it.
            const bool stuck = drawWhole(replay, 1, 2) == first;
            EXPECT_EQ(run.steps.at(0)[k].position, stuck ? 0 : stride) << "lane " << k + 1;
        }
    }
}

TEST(RunCourse, TheCourseStartsAfreshForEveryRace) {
    VirtualGame vg;
    Game& game = *vg.game;
    game.race.trackCondition = "normal";
    game.finishOrder = {5, 6, 7};
    game.random = seedRandom(8);
    // Leftover positions of 500 stand in for an earlier race; if they survived, the first step
    // would start at 500 instead of 0.
    for (Lane& lane : game.course.lanes) lane = {500, 500, 500, 9, 12};
    runCourse(game);
    const std::vector<Json> steps = eventsOf(vg.trace(), "course");
    ASSERT_FALSE(steps.empty());
    for (std::size_t k = 0; k < horsesPerRace; ++k) {
        EXPECT_EQ(steps[0]["lanes"][k][0].number(), 0) << "every lane leaves the gate at 0";
        EXPECT_LE(steps[0]["lanes"][k][2].number(), 75);
    }
}

// Rules 1 to 4 together announce about 78 races in 100.
TEST(PhotoFinish, AboutSeventyEightRacesInAHundredAreAnnounced) {
    // The expected 0.7787 follows from six equally likely arrival pairs. Four of them are always
    // announced, 6 and 7 never, and 7 and 8 only if one of five unplaced horses has divisor 8 out
    // of 8 to 12: 4/6 + 1/6 x (1 - 0.8^5) = 0.7787.
    constexpr int races = 2000;
    int announced = 0;
    for (int i = 0; i < races; ++i) {
        VirtualGame vg;
        vg.platform.trace = nullptr;
        Game& game = *vg.game;
        game.race.trackCondition = "fast";
        // Offsets 0, 3 and 5 modulo 8 keep the three horses different for every i: 0 gives 1, 4, 6
        // and 7 gives 8, 3, 5.
        game.finishOrder = {static_cast<int>(i % 8) + 1, static_cast<int>((i + 3) % 8) + 1,
                            static_cast<int>((i + 5) % 8) + 1};
        game.random = seedRandom(20000.0 + i);
        runCourse(game);
        announcePhotoFinish(game);
        announced += vg.row(24).find("PHOTO FINISH") != std::string::npos;
    }
    // Six standard deviations are about 0.056.
    EXPECT_NEAR(announced / double(races), 0.7787, 0.06);
}

}  // namespace
}  // namespace hoofbeat
