#include <string_view>

#include "game/core/game.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

constexpr int frameLeft = 15;
constexpr int frameRight = 64;
constexpr int frameWidth = frameRight - frameLeft + 1;
constexpr int frameTop = 1;
constexpr int frameBottom = 21;
constexpr int wordsColumn = 32;

struct TitleWords {
    int row;
    std::string_view text;
};

constexpr TitleWords titleWords[] = {
    {3, "HOOFBEAT !"},  {4, "********"},    {7, "HORSERACE"}, {8, "---------"},
    {10, "SIMULATION"}, {11, "----------"}, {13, "   GAME "}, {14, "   ---- "},
};

// Draws the figure in the capture area, keeps its image, wipes the area and
// shows the image in its column with a click of hooves.
void showStride(Game& game, DrawState& draw, const FigureLayout& layout, Stride stride, int number,
                std::string_view click) {
    Platform& p = game.platform;
    auto& images = stride == Stride::A ? game.images.strideA : game.images.strideB;
    GraphicsImage& image = images[static_cast<std::size_t>(number - 1)];
    image = makeStrideImage(p.graphics, draw, layout, game.images.blank, stride, number);
    pauseSeconds(p, 0.2);
    const int x = stride == Stride::A ? 0 : layout.secondColumnX;
    putImage(p.graphics, image, x, (number - 1) * layout.rowStep);
    playMusic(p, click);
}

void writeTitleFrame(Platform& p) {
    const std::string border = repeated('*', frameWidth);
    printAtContinued(p, frameTop, frameLeft, border);
    for (int row = frameTop + 1; row < frameBottom; ++row) {
        printAtContinued(p, row, frameLeft, "*");
        printAtContinued(p, row, frameRight, "*");
    }
    printAtContinued(p, frameBottom, frameLeft, border);
    for (const TitleWords& words : titleWords) printAtContinued(p, words.row, wordsColumn, words.text);
}

}  // namespace

// Switching the screen mode clears the screen; the picture on the graphics
// screen is still whole when it is left, so that it can be shown to the end.
void enterGraphicsScreen(Game& game) { setScreenMode(game.platform, ScreenMode::Graphics); }

void leaveGraphicsScreen(Game& game) { setScreenMode(game.platform, ScreenMode::Text); }

// The eight horses are drawn, captured and shown one by one in two columns to
// the click of hooves; a bugle call sounds under the framed title while the
// card's blocks are drawn.
void showTitle(Game& game) {
    Platform& p = game.platform;
    const FigureLayout& layout = figureLayout(game.platform.displayType);
    enterGraphicsScreen(game);
    pauseSeconds(p, 0.25);
    game.images.blank = captureRect(p.graphics, layout.blankCapture);
    waitForMusic(p, 0);

    DrawState draw;  // the figures' strings go on from where the last one ended
    for (int number = 1; number <= horsesPerRace; ++number) {
        showStride(game, draw, layout, Stride::A, number, " t240l20n34n0n10n0");
        showStride(game, draw, layout, Stride::B, number, " t240l20n27n0n 8n0");
    }

    playMusic(p, "mbmnl8t170o3b-o4e-gb-l16b-b-l8b-gl16ggl8ge-ge-o3l2b-p2");
    playMusic(p, "l8b-o4e-gb-l16b-b-l8b-go3b-b-b-b-b-o4l2e-p2");
    writeTitleFrame(p);
    chooseRaceBlocks(game);

    waitForMusic(p, 0);
    leaveGraphicsScreen(game);
    pauseSeconds(p, 0.5);
}

}  // namespace hoofbeat
