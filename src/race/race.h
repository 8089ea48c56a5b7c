#pragma once
#include <array>

#include "card/card.h"

namespace hoofbeat {

// Where each lane's figure stands during the animated course.
struct Lane {
    double position = 0;
    double previousPosition = 0;
    double midPosition = 0;
    double stride = 0;
    int closingDivisor = 8;
};

struct Course {
    std::array<Lane, horsesPerRace> lanes{};
    int secondArrivalStep = 5;
    int thirdArrivalStep = 5;
};

}  // namespace hoofbeat
