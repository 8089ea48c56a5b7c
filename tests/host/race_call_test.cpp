#include "host/listening/race_call.h"

#include <gtest/gtest.h>

namespace hoofbeat {
namespace {

using Lanes = std::vector<std::array<double, 3>>;

// Every lane at its position, as a course step shows it.
Lanes at(const std::vector<double>& positions) {
    Lanes lanes;
    for (double x : positions) lanes.push_back({0, x / 2, x});
    return lanes;
}

// Poles at 100, 200 and 300 of a 400 course; a length is 40; four steps
// before the stretch, each as long before the stretch as in it.
RaceTrack smallTrack(double stepSeconds) {
    return {600, "normal", {{"1/8", 100}, {"2/8", 200}, {"3/8", 300}}, 400, 40, 4, stepSeconds, stepSeconds};
}

TEST(RaceCall, GapsInLengthsAsACallerSaysThem) {
    struct Case {
        double lengths;
        const char* words;
    };
    const Case cases[] = {{0, "level"},
                          {0.2, "a head back"},
                          {0.3, "a half back"},
                          {0.8, "a length back"},
                          {1.4, "a length and a half back"},
                          {2.1, "2 lengths back"},
                          {3.6, "3 and a half lengths back"}};
    for (const Case& c : cases) EXPECT_EQ(gapWords(c.lengths), c.words) << c.lengths;
}

TEST(RaceCall, TheFirstThreeByPositionWithTheGapToTheHorseInFront) {
    // Lane 7 leads lane 2 by 60 (a length and a half), lane 2 leads lanes 4
    // and 5, level with each other, by 20; the lower lane is named first.
    EXPECT_EQ(firstThree(at({10, 300, 50, 280, 280, 0, 360, 100}), 40),
              "7 leads; 2, a length and a half back; 4, a half back");
}

// One step of a course: the positions, whether in the stretch.
struct Step {
    std::vector<double> positions;
    bool inStretch;
};

std::vector<std::string> callsOf(const RaceTrack& track, const std::vector<Step>& steps) {
    RaceCall call = startRaceCall(track);
    std::vector<std::string> calls;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        for (std::string& line : callCourseStep(call, at(steps[k].positions), steps[k].inStretch)) {
            calls.push_back(std::to_string(k + 1) + ": " + line);
        }
    }
    return calls;
}

// The leader passes the first pole in step 2, while the start is read (1.2
// s) when the steps are short, and both others in step 4, where only the
// last is called: the first three (13 words and
// 6 marks, 5.7 s at the reading pace) when read before the stretch, else the
// leader alone (2.1 s) when read by one step into it, else the leader by the
// last pole passed at the last step that leaves time for it. In the stretch
// each new leader clear of the last is called; the first on the line is
// called at once.
const std::vector<Step> course{{{50, 60, 70, 0, 0, 0, 0, 0}, false},    {{90, 110, 80, 0, 0, 0, 0, 0}, false},
                               {{150, 190, 170, 0, 0, 0, 0, 0}, false}, {{300, 330, 320, 0, 0, 0, 0, 0}, false},
                               {{390, 330, 350, 0, 0, 0, 0, 0}, true},  {{395, 398, 350, 0, 0, 0, 0, 0}, true},
                               {{400, 400, 390, 0, 0, 0, 0, 0}, true}};

TEST(RaceCall, EachCallIsReadOutBeforeTheNextTheLeaderBeforeTheStretchAndEachNewLeaderAfter) {
    using Calls = std::vector<std::string>;
    const struct {
        double stepSeconds;
        Calls calls;
    } cases[] = {
        {8,
         {"2: At the eighth: 2 leads; 1, a half back; 3, a half back.",
          "4: At three eighths: 2 leads; 3, a half back; 1, a half back.", "5: Into the stretch, 1 leads.",
          "6: In the stretch, 2 takes the lead!", "7: At the line, 1 and 2 together!"}},
        {4,
         {"2: At the eighth: 2 leads; 1, a half back; 3, a half back.", "4: At three eighths, 2 leads.",
          "5: Into the stretch, 1 leads.", "6: In the stretch, 2 takes the lead!", "7: At the line, 1 and 2 together!"}},
        // The stretch call waits a step for the last to be read out; the line does not wait.
        {1, {"3: Past the eighth, 2 leads.", "6: Into the stretch, 2 leads.", "7: At the line, 1 and 2 together!"}},
    };
    for (const auto& c : cases) {
        Calls expected{"1: And they're off!"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(callsOf(smallTrack(c.stepSeconds), course), expected) << c.stepSeconds;
    }
}

TEST(RaceCall, TheLineNamesWhoGetsThereFirstOrWhoGetThereLevel) {
    const struct {
        std::vector<double> atTheLine;
        const char* call;
    } cases[] = {
        {{400, 398, 380, 0, 0, 0, 0, 0}, "7: 1 takes the lead at the line!"},
        {{390, 400, 380, 0, 0, 0, 0, 0}, "7: 2 holds on at the line!"},
        // Strides summed to the line may stop a rounding short of it.
        {{399.9999, 400, 400, 0, 0, 0, 0, 0}, "7: At the line, 1, 2 and 3 together!"},
    };
    for (const auto& c : cases) {
        std::vector<Step> steps = course;
        steps.back() = {c.atTheLine, true};
        EXPECT_EQ(callsOf(smallTrack(8), steps).back(), c.call);
    }
}

TEST(RaceCall, TheFinishNamesTheFirstThree) {
    EXPECT_EQ(finishCall({5, 2, 8}), "Race over: 5 first, 2 second, 8 third.");
    EXPECT_DOUBLE_EQ(readingSeconds("Race over: 5 first, 2 second, 8 third."), 8 * secondsPerWord + 4 * secondsPerMark);
}

}  // namespace
}  // namespace hoofbeat
