#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/listener.h"

namespace hoofbeat {

// Read aloud, a call takes this long a word and a further pause at each
// comma or stop (espeak-ng's default voice reads every call within it); a
// call is made only when the last one has been read out.
inline constexpr double secondsPerWord = 0.3;
inline constexpr double secondsPerMark = 0.3;

// The race in words, from the positions the track shows at each step.
struct RaceCall {
    RaceTrack track;
    int steps = 0;
    double time = 0;  // since the start, at the colour display's pace
    bool lastInStretch = false;
    std::size_t polesPassed = 0;  // by the leader
    bool leaderCalled = false;    // between the start and the stretch
    bool stretchCalled = false;
    int calledLeader = -1;  // the lane last called in the lead, in the stretch
    bool lineCalled = false;
    double quietFrom = 0;  // when the last call has been read out
};

RaceCall startRaceCall(const RaceTrack& track);
// "Seven eighths of a mile, track fast."
std::string raceIntroduction(const RaceTrack& track);
// The calls of one course step, each a line: the start; the pole the leader
// has just passed, with the first three and the gaps between them, or with
// the leader alone when there is no time for more, and the leader at least
// once before the stretch, by the pole just passed or the last one; the
// stretch with its leader; each new leader until the line; and the first on
// the line as it gets there, or those that reach it level.
std::vector<std::string> callCourseStep(RaceCall& call, std::span<const std::array<double, 3>> lanes, bool inStretch);
// "5 leads; 2, a length back; 8, a half back"
std::string firstThree(std::span<const std::array<double, 3>> lanes, double length);
// The gap to the horse in front, in lengths, as a caller says it.
std::string gapWords(double lengths);
// "Race over: 5 first, 2 second, 8 third."
std::string finishCall(const std::array<int, 3>& firstThree);
// How long the call takes to read aloud.
double readingSeconds(std::string_view call);

}  // namespace hoofbeat
