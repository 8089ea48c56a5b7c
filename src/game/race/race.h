#pragma once
#include <array>
#include <string>

#include "game/card/card.h"
#include "game/core/random.h"

namespace hoofbeat {

struct Game;

// Where each lane's figure stands during the animated course: the x of the
// left edge of its image, 0 at the starting gate.
struct Lane {
    double position = 0;
    double previousPosition = 0;
    double midPosition = 0;
    double stride = 0;
    int closingDivisor = 8;
};

// The opening and the middle phase of every course.
inline constexpr int stepsBeforeStretch = 10;

struct Course {
    std::array<Lane, horsesPerRace> lanes{};
    int secondArrivalStep = 5;
    int thirdArrivalStep = 5;
};

// The track screen and the course, for one display type.
struct TrackLayout {
    float trackScale;
    int trackStartX, trackEndX;  // the start and the finish pole
    int poleBottom;
    int labelShift;  // text columns the pole labels move right
    int laneHeight;
    double finishX;          // where a horse has reached the line
    float frameDelayFactor;  // scales every pause of a course step
};

inline constexpr TrackLayout colourTrack{1.0f, 52, 612, 160, 0, 20, 570, 1.3f};
inline constexpr TrackLayout monoTrack{1.1f, 96, 712, 272, 3, 34, 623, 0.8f};

// 'c' is the colour adapter; every other display type is the monochrome one.
constexpr const TrackLayout& trackLayout(char displayType) { return displayType == 'c' ? colourTrack : monoTrack; }

// Working state of the hidden result draw.
struct ResultDraw {
    std::string condition;  // the race's condition, or "normal" where a slow or fast track ran as normal
    float goal = 40;        // progress a horse needs to finish
    std::array<float, horsesPerRace> progress{};
};

// The draw's condition and goal for the race; a slow or fast track may run
// as normal.
ResultDraw startResultDraw(const Race& race, Random& random);
// One accepted pick of horse (1 to 8): its stride, then any condition bonus.
// True when the horse has reached the goal.
bool takePick(ResultDraw& draw, Random& random, int horse, float rating);

// The poles, their labels and the distance and condition line.
void drawTrack(Game& game);
// Every step of the course, from the gate to the last stretch step.
void runCourse(Game& game);
// Shows one step of game.course in two frames; the stretch of a sloppy
// track pauses longer.
void showCourseStep(Game& game, bool inStretch);
// How long showCourseStep pauses on the colour display.
double colourStepSeconds(const std::string& condition, bool inStretch);

}  // namespace hoofbeat
