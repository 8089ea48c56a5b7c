/*
 * Puts a race into words: an introduction, calls while it runs, and the result. callCourseStep is
 * fed one step at a time, in order of time and with the same RaceCall, which remembers the poles
 * passed, whether the stretch was called and how long the earlier calls take to read. Lanes are
 * ranked by the third number of each, and a lane's number is its index plus 1.
 */
#include "host/race_call.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hoofbeat {

namespace {

// The pole labels as a caller says them: they count eighths of a mile from the start.
std::string poleWords(std::string_view label) {
    constexpr std::array<std::string_view, 8> words{"the eighth",   "the quarter",    "three eighths", "the half",
                                                    "five eighths", "three quarters", "seven eighths", "the mile"};
    // "3/8" takes words[2], "three eighths"; a label of another form is said as it stands.
    if (label.size() == 3 && label.substr(1) == "/8" && label[0] >= '1' && label[0] <= '8') {
        return std::string(words[static_cast<std::size_t>(label[0] - '1')]);
    }
    return std::string(label);
}

std::string distanceWords(int distance) {
    switch (distance) {
        case 600:
            return "Seven eighths of a mile";
        case 675:
            return "One mile";
        default:
            return "One and an eighth miles";
    }
}

double leaderPosition(std::span<const std::array<double, 3>> lanes) {
    double best = 0;
    for (const auto& lane : lanes) best = std::max(best, lane[2]);
    return best;
}

}  // namespace

RaceCall startRaceCall(const RaceTrack& track) { return RaceCall{track}; }

std::string raceIntroduction(const RaceTrack& track) {
    return distanceWords(track.distance) + ", track " + track.condition + ".";
}

std::string gapWords(double lengths) {
    if (lengths < 0.05) return "level";
    if (lengths < 0.25) return "a head back";
    // Rounds to the nearest half length: 1.3 gives 3 halves, "a length and a half back". From 0.25
    // up there is at least one half, so a whole of 0 can only mean "a half back".
    const int halves = static_cast<int>(std::lround(lengths * 2));
    const int whole = halves / 2;
    const bool half = halves % 2 != 0;
    if (whole == 0) return "a half back";
    if (whole == 1) return half ? "a length and a half back" : "a length back";
    return std::to_string(whole) + (half ? " and a half lengths back" : " lengths back");
}

std::string firstThree(std::span<const std::array<double, 3>> lanes, double length) {
    std::vector<int> order(lanes.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort names the lower lane number first when two are level.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return lanes[static_cast<std::size_t>(a)][2] > lanes[static_cast<std::size_t>(b)][2];
    });
    auto at = [&](std::size_t place) { return lanes[static_cast<std::size_t>(order[place])][2]; };
    // Needs at least one lane; with fewer than three, only those present are named.
    std::string text = std::to_string(order[0] + 1) + " leads";
    for (std::size_t place = 1; place < 3 && place < order.size(); ++place) {
        // Each gap is to the horse just ahead, not to the leader: positions 100, 90 and 70 at
        // length 10 give "a length back", then "2 lengths back".
        text += "; " + std::to_string(order[place] + 1) + ", " + gapWords((at(place - 1) - at(place)) / length);
    }
    return text;
}

std::vector<std::string> callCourseStep(RaceCall& call, double time, std::span<const std::array<double, 3>> lanes,
                                        bool inStretch) {
    std::vector<std::string> calls;
    if (++call.steps == 1) {
        call.firstStepTime = time;
        calls.push_back("And they're off!");
    } else if (call.steps == 2) {
        call.stepSeconds = time - call.firstStepTime;
    }

    // Every pole the leader reached in this step; only the last is called.
    const double leader = leaderPosition(lanes);
    const std::size_t passedBefore = call.polesPassed;
    // Stops at the first pole not yet reached, so the poles must stand in order of position.
    while (call.polesPassed < call.track.poles.size() && call.track.poles[call.polesPassed].position <= leader) {
        ++call.polesPassed;
    }
    // Poles passed while an earlier call is still being read are counted but not called later.
    const bool quiet = calls.empty() && time >= call.quietFrom;
    // stretchCalled is set only when the call is made, so a busy moment delays the stretch call
    // instead of losing it.
    if (quiet && inStretch && !call.stretchCalled) {
        call.stretchCalled = true;
        calls.push_back("Into the stretch: " + firstThree(lanes, call.track.length) + ".");
    } else if (quiet && call.polesPassed > passedBefore) {
        const std::string pole = poleWords(call.track.poles[call.polesPassed - 1].label);
        std::string line = "At " + pole + ": " + firstThree(lanes, call.track.length) + ".";
        // The stretch is not to be missed: no pole call that would still be read when it comes.
        const double stretchTime = call.firstStepTime + call.track.stepsBeforeStretch * call.stepSeconds;
        // With the stretch due at 30, a line of 4 seconds at time 27 would end at 31 and is
        // dropped.
        if (call.stretchCalled || inStretch || time + readingSeconds(line) <= stretchTime) calls.push_back(line);
    }
    // Lines of one step are read one after another, so their times add up.
    for (const std::string& line : calls) call.quietFrom = std::max(call.quietFrom, time) + readingSeconds(line);
    return calls;
}

// The numbers are said as given, with no 1 added.
std::string finishCall(const std::array<int, 3>& firstThree) {
    return "Race over: " + std::to_string(firstThree[0]) + " first, " + std::to_string(firstThree[1]) + " second, " +
           std::to_string(firstThree[2]) + " third.";
}

double readingSeconds(std::string_view call) {
    int words = 0, marks = 0;
    bool inWord = false;
    for (char ch : call) {
        const bool blank = ch == ' ';
        if (!blank && !inWord) ++words;
        if (std::string_view(",;:.!").find(ch) != std::string_view::npos) ++marks;
        inWord = !blank;
    }
    return words * secondsPerWord + marks * secondsPerMark;
}

}  // namespace hoofbeat
