#pragma once
#include <optional>
#include <string>

namespace hoofbeat {

// Seconds on one monotonic clock, for every wall time of a real machine.
double wallSeconds();

// The computer's local time of day, in seconds since midnight (fractions
// included), and its date as MM-DD-YYYY.
double localTimeOfDay();
std::string localDate();

// The time of day a machine reads: the computer's, or one given at start.
// A given time is exact at its first reading, so that it seeds the game as
// hoofbeat-sim's does, and later readings run on with the machine's clock,
// round midnight as the PC's clock went.
class TimeOfDayClock {
public:
    explicit TimeOfDayClock(std::optional<double> given) : given_(given) {}
    // clockNow: the machine's clock, in seconds.
    double read(double clockNow);

private:
    std::optional<double> given_;
    std::optional<double> firstReadAt_;  // the machine's clock at the first reading
};

}  // namespace hoofbeat
