#pragma once
#include <array>

#include "platform/graphics_screen.h"

namespace hoofbeat {

// The 17 images captured during the title and put during every race.
struct HorseImages {
    GraphicsImage blank;
    std::array<GraphicsImage, 8> strideA{};
    std::array<GraphicsImage, 8> strideB{};
};

}  // namespace hoofbeat
