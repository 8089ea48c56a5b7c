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

// Poles at 100, 200 and 300 of a 400 course; a length is 40.
RaceTrack smallTrack(int stepsBeforeStretch) {
    return {600, "normal", {{"1/8", 100}, {"2/8", 200}, {"3/8", 300}}, 400, 40, stepsBeforeStretch};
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

// One step of a course: its time, the positions, whether in the stretch.
struct Step {
    double time;
    std::vector<double> positions;
    bool inStretch;
};

std::vector<std::string> callsOf(const RaceTrack& track, const std::vector<Step>& steps) {
    RaceCall call = startRaceCall(track);
    std::vector<std::string> calls;
    for (const Step& step : steps) {
        for (std::string& line : callCourseStep(call, step.time, at(step.positions), step.inStretch)) {
            calls.push_back(std::to_string(static_cast<int>(step.time)) + ": " + line);
        }
    }
    return calls;
}

// A step a second. The first pole is passed while the start is read; at 2 s
// the leader passes two poles and only the last is called: the first three
// (13 words and 6 marks, 5.7 s at the reading pace) when read before the
// stretch, else the leader alone (2.1 s) when read by one step into it, else
// the leader at the last step that leaves time for it. In the stretch each
// new leader clear of the last is called, until the line.
TEST(RaceCall, EachCallIsReadOutBeforeTheNextTheLeaderBeforeTheStretchAndEachNewLeaderAfter) {
    const std::vector<Step> steps{
        {0, {50, 60, 70, 0, 0, 0, 0, 0}, false},    {1, {90, 110, 80, 0, 0, 0, 0, 0}, false},
        {2, {270, 310, 290, 0, 0, 0, 0, 0}, false}, {3, {300, 330, 320, 0, 0, 0, 0, 0}, false},
        {9, {390, 330, 350, 0, 0, 0, 0, 0}, true},  {12, {395, 398, 350, 0, 0, 0, 0, 0}, true},
        {20, {400, 400, 390, 0, 0, 0, 0, 0}, true}};
    using Calls = std::vector<std::string>;
    const Calls stretch{"9: Into the stretch, 1 leads.", "12: 2 takes the lead!"};
    const struct {
        int stepsBeforeStretch;
        Calls beforeStretch;
    } cases[] = {
        {10, {"2: At three eighths: 2 leads; 3, a half back; 1, a half back."}},
        {5, {"2: At three eighths, 2 leads."}},
        {3, {"3: 2 leads."}},
    };
    for (const auto& c : cases) {
        Calls expected{"0: And they're off!"};
        expected.insert(expected.end(), c.beforeStretch.begin(), c.beforeStretch.end());
        expected.insert(expected.end(), stretch.begin(), stretch.end());
        EXPECT_EQ(callsOf(smallTrack(c.stepsBeforeStretch), steps), expected) << c.stepsBeforeStretch;
    }
}

TEST(RaceCall, TheFinishNamesTheFirstThree) {
    EXPECT_EQ(finishCall({5, 2, 8}), "Race over: 5 first, 2 second, 8 third.");
    EXPECT_DOUBLE_EQ(readingSeconds("Race over: 5 first, 2 second, 8 third."), 8 * secondsPerWord + 4 * secondsPerMark);
}

}  // namespace
}  // namespace hoofbeat
