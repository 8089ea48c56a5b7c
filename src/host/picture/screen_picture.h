#pragma once
// host/picture: the screen as the adapter's pixels, and those pixels scaled sharply to a window.
#include <cstdint>
#include <optional>
#include <vector>

namespace hoofbeat {

struct ScreenView;

// A pixel rectangle of the picture.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The screen as the adapter puts it out, pixel for pixel: the text screen in
// the character cells of the display fitted (640x200 in 8x8 cells on the
// colour display, 720x350 in 9x14 cells on the monochrome one), or the
// graphics screen as it stands.
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> lit;  // width*height, 1 lit
    std::uint32_t ink = 0;          // 0xRRGGBB of a lit pixel; the paper is black
    // Where the blinking cursor shows, while a line is being typed.
    std::optional<PixelRect> cursor;
};

inline constexpr std::uint32_t textInk = 0xAAAAAA;      // light grey, as a PC's text
inline constexpr std::uint32_t graphicsInk = 0xFFFFFF;  // white, as its graphics

ScreenPicture pictureOf(const ScreenView& screen);

// Where a 4:3 picture goes in a window of the given size: as large as fits,
// centred, with black bars where the window's shape differs.
PixelRect letterbox(int windowWidth, int windowHeight);

}  // namespace hoofbeat
