#pragma once

namespace hoofbeat {

// The race's prices per 2-dollar ticket, stake included, stored unrounded.
struct RacePayoffs {
    float win1 = 0;
    float place1 = 0;
    float show1 = 0;
    float place2 = 0;
    float show2 = 0;
    float show3 = 0;
};

}  // namespace hoofbeat
