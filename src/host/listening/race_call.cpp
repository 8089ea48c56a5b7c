#include "host/listening/race_call.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hoofbeat {

namespace {

// The pole labels as a caller says them: they count eighths of a mile from the start.
std::string poleWords(std::string_view label) {
    constexpr std::array<std::string_view, 8> words{"the eighth",   "the quarter",    "three eighths", "the half",
                                                    "five eighths", "three quarters", "seven eighths", "the mile"};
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

// The lane farthest on; of level lanes, the lowest.
int leaderLane(std::span<const std::array<double, 3>> lanes) {
    int best = 0;
    for (std::size_t lane = 1; lane < lanes.size(); ++lane) {
        if (lanes[lane][2] > lanes[static_cast<std::size_t>(best)][2]) best = static_cast<int>(lane);
    }
    return best;
}

constexpr const char* startCall = "And they're off!";

// Level with the line: strides summed to it may fall short by a rounding.
bool onTheLine(const RaceTrack& track, double position) {
    return gapWords((track.finishPosition - position) / track.length) == "level";
}

// The horses on the line, by lane: one when it has a winner, more when they
// reach it level.
std::string atTheLineCall(const RaceCall& call, std::span<const std::array<double, 3>> lanes) {
    std::vector<int> onLine;
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        if (onTheLine(call.track, lanes[lane][2])) onLine.push_back(static_cast<int>(lane) + 1);
    }
    if (onLine.size() > 1) {
        std::string names;
        for (std::size_t k = 0; k < onLine.size(); ++k) {
            names += (k == 0 ? "" : k + 1 == onLine.size() ? " and " : ", ") + std::to_string(onLine[k]);
        }
        return "At the line, " + names + " together!";
    }
    const int first = onLine.front();
    return first == call.calledLeader + 1 ? std::to_string(first) + " holds on at the line!"
                                          : std::to_string(first) + " takes the lead at the line!";
}

// The call of a step when the last one has been read out; empty for none.
std::string quietStepCall(RaceCall& call, double time, std::span<const std::array<double, 3>> lanes, bool inStretch,
                          std::size_t polesBefore) {
    const int leader = leaderLane(lanes);
    const double front = lanes[static_cast<std::size_t>(leader)][2];
    if (inStretch && !call.stretchCalled) {
        call.stretchCalled = true;
        call.calledLeader = leader;
        // Short, to leave the stretch time for a change of leader.
        return "Into the stretch, " + std::to_string(leader + 1) + " leads.";
    }
    if (call.stretchCalled) {
        // A new leader clear of the last one called, until the first reaches the line.
        const double lead = (front - lanes[static_cast<std::size_t>(call.calledLeader)][2]) / call.track.length;
        if (leader == call.calledLeader || gapWords(lead) == "level") return {};
        call.calledLeader = leader;
        return "In the stretch, " + std::to_string(leader + 1) + " takes the lead!";
    }
    // Before the stretch the first three are called only when read before it
    // comes; the leader alone may hold the stretch call back one step.
    const double stretchTime = call.track.stepsBeforeStretch * call.track.stepSeconds;
    auto readBy = [&](const std::string& line, double from, double until) {
        return from + readingSeconds(line) <= until;
    };
    const double leaderUntil = stretchTime + call.track.stepSeconds;
    // The leader alone is placed by the last pole passed, or the first ahead.
    const std::string leaderAlone = std::to_string(leader + 1) + " leads.";
    const std::string leads =
        call.polesPassed > 0 ? "Past " + poleWords(call.track.poles[call.polesPassed - 1].label) + ", " + leaderAlone
        : call.track.poles.empty() ? leaderAlone
                                   : "Nearing " + poleWords(call.track.poles[0].label) + ", " + leaderAlone;
    std::string line;
    if (call.polesPassed > polesBefore) {
        const std::string pole = poleWords(call.track.poles[call.polesPassed - 1].label);
        const std::string full = "At " + pole + ": " + firstThree(lanes, call.track.length) + ".";
        const std::string brief = "At " + pole + ", " + leaderAlone;
        line = readBy(full, time, stretchTime) ? full : readBy(brief, time, leaderUntil) ? brief : "";
    }
    if (line.empty() && !call.leaderCalled && readBy(leads, time, leaderUntil) &&
        !readBy(leads, time + call.track.stepSeconds, leaderUntil)) {
        // No leader called yet, and this is the last step that leaves time to say it.
        line = leads;
    }
    if (!line.empty()) call.leaderCalled = true;
    return line;
}

}  // namespace

RaceCall startRaceCall(const RaceTrack& track) { return RaceCall{track}; }

std::string raceIntroduction(const RaceTrack& track) {
    return distanceWords(track.distance) + ", track " + track.condition + ".";
}

std::string gapWords(double lengths) {
    if (lengths < 0.05) return "level";
    if (lengths < 0.25) return "a head back";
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
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return lanes[static_cast<std::size_t>(a)][2] > lanes[static_cast<std::size_t>(b)][2];
    });
    auto at = [&](std::size_t place) { return lanes[static_cast<std::size_t>(order[place])][2]; };
    std::string text = std::to_string(order[0] + 1) + " leads";
    for (std::size_t place = 1; place < 3 && place < order.size(); ++place) {
        text += "; " + std::to_string(order[place] + 1) + ", " + gapWords((at(place - 1) - at(place)) / length);
    }
    return text;
}

std::vector<std::string> callCourseStep(RaceCall& call, std::span<const std::array<double, 3>> lanes, bool inStretch) {
    if (++call.steps == 1) {
        call.quietFrom = readingSeconds(startCall);
        call.lastInStretch = inStretch;
        return {startCall};
    }
    // The call keeps the time of the colour display's steps on every display.
    call.time += call.lastInStretch ? call.track.stretchStepSeconds : call.track.stepSeconds;
    call.lastInStretch = inStretch;
    const double time = call.time;

    // Every pole the leader reached in this step; only the last is called.
    const std::size_t polesBefore = call.polesPassed;
    const double front = lanes[static_cast<std::size_t>(leaderLane(lanes))][2];
    while (call.polesPassed < call.track.poles.size() && call.track.poles[call.polesPassed].position <= front) {
        ++call.polesPassed;
    }
    // The first on the line is called as soon as it gets there, waiting on
    // no call: the finish follows only after a pause.
    if (call.stretchCalled && onTheLine(call.track, front)) {
        if (call.lineCalled) return {};
        call.lineCalled = true;
        const std::string line = atTheLineCall(call, lanes);
        call.quietFrom = std::max(call.quietFrom, time) + readingSeconds(line);
        return {line};
    }
    if (time < call.quietFrom) return {};
    const std::string line = quietStepCall(call, time, lanes, inStretch, polesBefore);
    if (line.empty()) return {};
    call.quietFrom = time + readingSeconds(line);
    return {line};
}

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
