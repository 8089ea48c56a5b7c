#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/backend.h"

namespace hoofbeat {

enum class InputKind { Key, Line };

// A pole of the track, as the course measures it: the position at which a
// figure's front reaches the pole.
struct TrackPole {
    std::string label;  // as under the pole: "1/8", "2/8", ...
    double position;
};

// What a race is run over, for anyone who calls it in words.
struct RaceTrack {
    int distance;                  // 600, 675 or 750: 7/8, 1 or 1 1/8 mile
    std::string condition;         // as shown: "slow", "normal", "sloppy", "fast"
    std::vector<TrackPole> poles;  // between the start and the finish pole
    double finishPosition;         // a figure standing here has reached the line
    double length;                 // a horse figure's width on the track
    int stepsBeforeStretch;        // course steps before the stretch begins
    // A course step's length on the colour display, before and in the
    // stretch: the race is called at this pace on every display, so that the
    // same positions give the same call.
    double stepSeconds, stretchStepSeconds;
};

// Follows what the machine shows, plays and prints, beside the trace: a
// front end's screen-reader transcript. The screen views are the machine's
// own, valid only during the call.
class PlatformListener {
public:
    virtual ~PlatformListener() = default;
    // The game starts waiting for a key or a line.
    virtual void waiting(const ScreenView& screen, InputKind kind) = 0;
    // A timed pause: the screen stands for the player to read.
    virtual void paused(const ScreenView& screen) = 0;
    // A key is taken from the keyboard queue.
    virtual void keyTaken(const ScreenView& screen, unsigned char key) = 0;
    // Line entry echoes a typed character, or erases the last one.
    virtual void echoed(std::string_view text) = 0;
    virtual void erased() = 0;
    virtual void beeped() = 0;
    // A printout of this name begins; then its lines, with their text, and
    // page ends, each false when the printer failed; then it ends, done or
    // given up.
    virtual void printoutBegun(std::string_view name) = 0;
    virtual void printed(std::string_view text, bool ok) = 0;
    virtual void pageEjected(bool ok) = 0;
    virtual void printoutEnded() = 0;
    virtual void raceBegun(const RaceTrack& track) = 0;
    // One step of the course, at the platform time it is shown: each lane's
    // previous, middle and new position.
    virtual void courseStep(double time, std::span<const std::array<double, 3>> lanes, bool inStretch) = 0;
    // The race is over: its first three, and the photo-finish message shown
    // (empty when there was none).
    virtual void raceFinished(const std::array<int, 3>& firstThree, std::string_view photoMessage) = 0;
    virtual void ended(const ScreenView& screen) = 0;
};

}  // namespace hoofbeat
