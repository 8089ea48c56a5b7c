/*
 * Scales a picture of lit and unlit pixels to ARGB pixels of a given size, repainting just the
 * part that changed. `scale` draws the cursor into a copy of the picture, compares it with the
 * copy kept from the last call, and has `scaleRow` paint the window rows that show a difference.
 * `scaleRow` reads members alone, so the taps, the shades and `source_` must all be current before
 * it runs.
 */
#include "host/picture/picture_scaler.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace hoofbeat {

namespace {

constexpr std::uint32_t opaque = 0xFF000000u;
constexpr int full = 256;

// Weight 256 gives the ink itself and 0 gives black; a channel of 0xAA (170) at weight 128 becomes
// 170 * 128 / 256 = 85.
std::uint32_t shade(std::uint32_t ink, int weight) {
    auto channel = [&](int shift) {
        return (((ink >> shift) & 0xFFu) * static_cast<std::uint32_t>(weight) / full) << shift;
    };
    return opaque | channel(16) | channel(8) | channel(0);
}

}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::taps(int source, int target) {
    // A window pixel takes each picture pixel it covers in proportion to the
    // part it covers: one that lies within a picture pixel shows it as it
    // is, one that straddles two blends them. Scaling up, no window pixel
    // covers more than two.
    std::vector<Tap> result(static_cast<std::size_t>(target));
    const double step = static_cast<double>(source) / target;
    for (int i = 0; i < target; ++i) {
        const double from = i * step, to = (i + 1) * step;
        const int first = std::min(static_cast<int>(from), source - 1);
        // How much of the window pixel lies beyond source pixel `first`. With 2 source pixels on
        // 3, the middle one runs from 0.67 to 1.33: first 0, past 0.33 of a step of 0.67, so
        // weight 128.
        const double past = std::clamp(to - (first + 1), 0.0, step);
        const int weight = static_cast<int>(past / step * full + 0.5);
        // With no weight the second tap stays on the first, so that a change in the next source
        // row does not repaint a window row that shows none of it.
        const int second = weight > 0 ? std::min(first + 1, source - 1) : first;
        result[static_cast<std::size_t>(i)] = {first, second, weight};
    }
    return result;
}

PixelRect PictureScaler::scale(const ScreenPicture& picture, bool cursorLit, int width, int height) {
    // Returns before any member changes, so the next call still compares with the picture scaled
    // last.
    if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> source = picture.lit;
    if (cursorLit && picture.cursor) {
        const PixelRect& c = *picture.cursor;
        for (int y = std::max(0, c.y); y < std::min(picture.height, c.y + c.height); ++y)
            for (int x = std::max(0, c.x); x < std::min(picture.width, c.x + c.width); ++x)
                source[static_cast<std::size_t>(y * picture.width + x)] = 1;
    }
    const bool resized =
        width != width_ || height != height_ || picture.width != sourceWidth_ || picture.height != sourceHeight_;
    // A new ink alters lit pixels that the row comparison would find equal, so it too repaints the
    // whole window.
    const bool everything = resized || picture.ink != ink_;
    if (resized) {
        width_ = width;
        height_ = height;
        sourceWidth_ = picture.width;
        sourceHeight_ = picture.height;
        across_ = taps(sourceWidth_, width_);
        down_ = taps(sourceHeight_, height_);
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), opaque);
    }
    if (everything || shades_.empty()) {
        ink_ = picture.ink;
        shades_.resize(full + 1);
        for (int w = 0; w <= full; ++w) shades_[static_cast<std::size_t>(w)] = shade(ink_, w);
    }
    // Where each source row differs from the picture scaled last: its first
    // changed column and one past its last; equal ends, nothing changed.
    std::vector<std::pair<int, int>> changed(static_cast<std::size_t>(sourceHeight_),
                                             everything ? std::pair{0, sourceWidth_} : std::pair{0, 0});
    // Here the source size is the same as last time, so `source_` is as long as `source` and the
    // two can be walked together.
    if (!everything) {
        for (int y = 0; y < sourceHeight_; ++y) {
            const auto row = static_cast<std::ptrdiff_t>(y) * sourceWidth_;
            const auto now = source.begin() + row, before = source_.begin() + row;
            const auto first = std::mismatch(now, now + sourceWidth_, before).first;
            if (first == now + sourceWidth_) continue;
            // The search from the right ends at `first` at the latest, and `base` gives the column
            // after the one found: changes in columns 3 and 7 give {3, 8}.
            const auto last =
                std::mismatch(std::make_reverse_iterator(now + sourceWidth_), std::make_reverse_iterator(first),
                              std::make_reverse_iterator(before + sourceWidth_))
                    .first;
            changed[static_cast<std::size_t>(y)] = {static_cast<int>(first - now), static_cast<int>(last.base() - now)};
        }
    }
    // Only after the comparison, which needs the old picture, and before `scaleRow`, which needs
    // the new one.
    source_ = std::move(source);
    int top = height_, bottom = 0, left = width_, right = 0;
    for (int y = 0; y < height_; ++y) {
        const Tap& tap = down_[static_cast<std::size_t>(y)];
        const auto [a0, a1] = changed[static_cast<std::size_t>(tap.first)];
        const auto [b0, b1] = changed[static_cast<std::size_t>(tap.second)];
        // A window row may blend two source rows, so it takes the span covering both changes. An
        // unchanged row's {0, 0} is left out, as it would drag the start to column 0.
        const int from = a0 < a1 ? (b0 < b1 ? std::min(a0, b0) : a0) : b0;
        const int to = a0 < a1 ? (b0 < b1 ? std::max(a1, b1) : a1) : b1;
        if (from >= to) continue;
        // The window columns that show any of the changed picture pixels.
        const int x0 = static_cast<int>(static_cast<long long>(from) * width_ / sourceWidth_);
        // The extra column takes in a window pixel straddling the right edge. From 640 to 1000
        // wide, a change in column 3 alone gives 4 to 7, the end excluded.
        const int x1 = std::min(width_, static_cast<int>(static_cast<long long>(to) * width_ / sourceWidth_) + 1);
        scaleRow(y, x0, x1);
        top = std::min(top, y);
        bottom = y + 1;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    if (top >= bottom) return {};
    return {left, top, right - left, bottom - top};
}

// Blends down first, then across. `left` and `right` each lie between 0 and 256, and so does their
// blend, which makes it a valid index into `shades_`. With only the upper left pixel lit and both
// weights 64, left is 192, right is 0, and the shade is 192 * 192 / 256 = 144.
void PictureScaler::scaleRow(int y, int from, int to) {
    const Tap& down = down_[static_cast<std::size_t>(y)];
    const std::uint8_t* upper = source_.data() + static_cast<std::size_t>(down.first * sourceWidth_);
    const std::uint8_t* lower = source_.data() + static_cast<std::size_t>(down.second * sourceWidth_);
    std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    const int upperWeight = full - down.weight;
    for (int x = from; x < to; ++x) {
        const Tap& across = across_[static_cast<std::size_t>(x)];
        const int left = (upper[across.first] != 0 ? upperWeight : 0) + (lower[across.first] != 0 ? down.weight : 0);
        const int right = (upper[across.second] != 0 ? upperWeight : 0) + (lower[across.second] != 0 ? down.weight : 0);
        out[x] = shades_[static_cast<std::size_t>((left * (full - across.weight) + right * across.weight) / full)];
    }
}

}  // namespace hoofbeat
