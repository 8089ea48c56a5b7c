#include "host/picture/screen_picture.h"

#include <algorithm>

#include "machine/backend.h"

namespace hoofbeat {

namespace {

// The cursor's scan lines within a cell, as the adapters set them at start:
// the last two of an 8-line cell, lines 11 and 12 of a 14-line one.
PixelRect cursorCell(const GraphicsScreen& cells, int row, int column) {
    const int firstLine = cells.cellHeight >= 14 ? 11 : cells.cellHeight - 2;
    return {(column - 1) * cells.cellWidth, (row - 1) * cells.cellHeight + firstLine, cells.cellWidth, 2};
}

ScreenPicture textPicture(const ScreenView& screen) {
    // The text screen drawn with the same cells as text on the graphics screen.
    GraphicsScreen cells = makeGraphicsScreen(screen.displayType);
    cells.height = textRows * cells.cellHeight;
    cells.pixels.assign(static_cast<std::size_t>(cells.width * cells.height), 0);
    for (int row = 1; row <= textRows; ++row) {
        for (int column = 1; column <= textColumns; ++column) {
            drawTextCell(cells, row, column,
                         screen.text.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]);
        }
    }
    ScreenPicture picture{cells.width, cells.height, std::move(cells.pixels), textInk, std::nullopt};
    if (screen.cursorShown) {
        // After a character in column 80 the cursor waits there for the wrap.
        picture.cursor =
            cursorCell(cells, std::clamp(screen.text.row, 1, textRows), std::clamp(screen.text.column, 1, textColumns));
    }
    return picture;
}

}  // namespace

ScreenPicture pictureOf(const ScreenView& screen) {
    if (screen.mode == ScreenMode::Text) return textPicture(screen);
    const GraphicsScreen& graphics = screen.graphics;
    return {graphics.width, graphics.height, graphics.pixels, graphicsInk, std::nullopt};
}

PixelRect letterbox(int windowWidth, int windowHeight) {
    const int width = std::max(0, std::min(windowWidth, windowHeight * 4 / 3));
    const int height = std::max(0, std::min(windowHeight, width * 3 / 4));
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace hoofbeat
