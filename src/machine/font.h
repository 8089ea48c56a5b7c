#pragma once

#include <cstdint>

namespace hoofbeat {

enum class FontKind { Cell8x8, Cell8x14 };

// rows: 256 glyphs in code page 437 order, `height` bytes each, one byte a
// pixel row with the most significant bit as the leftmost pixel.
struct FontGlyphs {
    int width;
    int height;
    const std::uint8_t* rows;
};

namespace font_data {
// Defined in the sources that tools/psf2cpp generates from the console fonts.
extern const FontGlyphs cell8x8;
extern const FontGlyphs cell8x14;
}  // namespace font_data

inline const FontGlyphs& fontGlyphs(FontKind kind) {
    return kind == FontKind::Cell8x14 ? font_data::cell8x14 : font_data::cell8x8;
}

}  // namespace hoofbeat
