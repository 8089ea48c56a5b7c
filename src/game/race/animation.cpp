/*
 * Plays one race on the graphics screen, from the post tune and the gate to the closing message.
 * runRaceAnimation sets the delay factor and hands over to runCourse, which moves the lanes and
 * calls showCourseStep once for each step. Each step is two frames, one per gallop position, using
 * the images captured during the title. colourStepSeconds works out the same pauses without
 * drawing anything.
 */
#include <cmath>
#include <vector>

#include "game/core/game.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

constexpr int messageRow = 23;
constexpr int messageColumn = 25;
constexpr std::string_view startCall = "A N D   T H E Y 'R E   O F F";

// Seconds after the first and the second frame of a step, before the display's delay factor is
// applied.
struct StepPauses {
    float first, second;
};

// A heavy track slows the frames.
StepPauses stepPauses(const std::string& condition) {
    if (condition == "normal") return {0.15f, 0.3f};
    if (condition == "fast") return {0.1f, 0.2f};
    // Any other condition, "sloppy" included, gets the longest pauses.
    return {0.21f, 0.42f};
}

// In a sloppy stretch each frame's pause is followed by a further one of its
// own, counted in whole ticks by itself.
constexpr StepPauses sloppyStretchPauses{0.03f, 0.06f};

// Wiping and drawing round the same stored value, so the blank lands exactly where the figure was
// put.
int pixel(double x) { return static_cast<int>(std::lround(x)); }

// Each lane's figure is wiped where it stood and put at its new place.
void drawFrame(Game& game, double Lane::*from, double Lane::*to, Stride stride) {
    const int laneHeight = trackLayout(game.platform.displayType).laneHeight;
    const auto& images = stride == Stride::A ? game.images.strideA : game.images.strideB;
    for (std::size_t k = 0; k < game.course.lanes.size(); ++k) {
        const Lane& lane = game.course.lanes[k];
        const int y = static_cast<int>(k) * laneHeight;
        putImage(game.platform.graphics, game.images.blank, pixel(lane.*from), y);
        putImage(game.platform.graphics, images[k], pixel(lane.*to), y);
    }
}

// Puts the figures at x 0, which is also each lane's previousPosition when the first step wipes
// them.
void enterStartingGate(Game& game) {
    const int laneHeight = trackLayout(game.platform.displayType).laneHeight;
    for (int k = 1; k <= horsesPerRace; ++k) {
        putImage(game.platform.graphics, game.images.strideA[static_cast<std::size_t>(k - 1)], 0, (k - 1) * laneHeight);
        if (k < horsesPerRace) pauseSeconds(game.platform, 0.625);
    }
}

void callTheStart(Platform& p) {
    for (int i = 0; i < 3; ++i) {
        printAtContinued(p, messageRow, messageColumn, startCall);
        pauseSeconds(p, 0.75);
        // As many blanks as the call has characters, so it is wiped completely.
        printAtContinued(p, messageRow, messageColumn, std::string(startCall.size(), ' '));
        pauseSeconds(p, 0.25);
    }
}

}  // namespace

// Expects midPosition to be set already, and leaves the lanes unchanged; the caller copies
// position to previousPosition only afterwards. A lane going from 100 to 131 has its middle at
// 115.5: it is wiped at 100, put at 116, wiped there and put at 131.
void showCourseStep(Game& game, bool inStretch) {
    Platform& p = game.platform;
    const float factor = game.frameDelayFactor;
    const StepPauses pauses = stepPauses(game.race.trackCondition);
    const bool sloppyStretch = inStretch && game.race.trackCondition == "sloppy";

    drawFrame(game, &Lane::previousPosition, &Lane::midPosition, Stride::A);
    playTone(p, 140, 0.5);
    pauseSeconds(p, pauses.first * factor);
    if (sloppyStretch) pauseSeconds(p, sloppyStretchPauses.first * factor);

    drawFrame(game, &Lane::midPosition, &Lane::position, Stride::B);
    playTone(p, 110, 0.25);
    pauseSeconds(p, pauses.second * factor);
    if (sloppyStretch) pauseSeconds(p, sloppyStretchPauses.second * factor);
}

// Counts the pauses only, not the two tones.
double colourStepSeconds(const std::string& condition, bool inStretch) {
    const float factor = colourTrack.frameDelayFactor;
    const StepPauses pauses = stepPauses(condition);
    std::vector<float> waits{pauses.first * factor, pauses.second * factor};
    if (inStretch && condition == "sloppy") {
        waits.push_back(sloppyStretchPauses.first * factor);
        waits.push_back(sloppyStretchPauses.second * factor);
    }
    // Each pause is counted in whole timer ticks, as pauseSeconds waits it.
    double seconds = 0;
    // Rounding the sum instead would give another result: two waits of 0.6 ticks each take 2
    // ticks, but 1.2 ticks would round to 1.
    for (const float wait : waits) seconds += std::round(wait * timerTicksPerSecond) / timerTicksPerSecond;
    return seconds;
}

void runRaceAnimation(Game& game) {
    Platform& p = game.platform;
    // Must be set before runCourse, since showCourseStep multiplies its pauses by it.
    game.frameDelayFactor = trackLayout(game.platform.displayType).frameDelayFactor;

    // This draw and the one for the pause below come from the same generator as the course, so
    // adding, dropping or moving one changes the race that follows from a given seed.
    const int postTuneNo = drawWhole(game.random, 1, 4);
    playPostTune(game, postTuneNo);
    enterStartingGate(game);
    waitForMusic(p, 0);

    callTheStart(p);
    // Between 0.2 seconds (a draw of 10) and 2 seconds (a draw of 1).
    pauseSeconds(p, 2.0f / static_cast<float>(drawWhole(game.random, 1, 10)));
    playTone(p, 440, 5);

    // Returns after the last step is shown: 10 steps before the stretch and 5 to 8 in it.
    runCourse(game);

    pauseSeconds(p, 1);
    printAtContinued(p, messageRow, messageColumn, "RACE  OVER       ");
    pauseSeconds(p, 2);
}

}  // namespace hoofbeat
