#pragma once
#include <cstdint>
#include <vector>

#include "host/picture/screen_picture.h"

namespace hoofbeat {

// The screen picture at the size of its 4:3 box in a window, sharp and
// smooth at once (the sharp form of bilinear scaling): each picture pixel
// covers as many whole window pixels as fit, across and down apart (the
// pixels are not square), and only a window pixel that straddles two picture
// pixels blends them, in proportion. Every stroke of a glyph so keeps one
// width, and one weight, wherever it stands. Only the rows that a changed
// picture row reaches are worked out again.
class PictureScaler {
public:
    // Scales the picture (its cursor lit or not) to width x height;
    // ARGB pixels, opaque. Where they changed since the last call (no width
    // when nothing did).
    PixelRect scale(const ScreenPicture& picture, bool cursorLit, int width, int height);
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Tap {
        int first;   // source pixel
        int second;  // the next one (the same at the far edge)
        int weight;  // of the second, 0 to 256
    };
    static std::vector<Tap> taps(int source, int target);
    void scaleRow(int y, int from, int to);

    int width_ = 0, height_ = 0;
    int sourceWidth_ = 0, sourceHeight_ = 0;
    std::uint32_t ink_ = 0;
    std::vector<std::uint8_t> source_;  // the picture as scaled last, cursor drawn in
    std::vector<Tap> across_, down_;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> shades_;  // ARGB of each blend of ink and paper, 0 to 256
};

}  // namespace hoofbeat
