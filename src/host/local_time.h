#pragma once
#include <string>

namespace hoofbeat {

// Seconds on one monotonic clock, for every wall time of a real machine.
double wallSeconds();

// The computer's local time of day, in seconds since midnight (fractions
// included), and its date as MM-DD-YYYY.
double localTimeOfDay();
std::string localDate();

}  // namespace hoofbeat
