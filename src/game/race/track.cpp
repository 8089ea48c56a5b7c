#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "game/core/game.h"
#include "game/ui/screen.h"

namespace hoofbeat {

namespace {

constexpr int labelRow = 21;
constexpr int distanceRow = 22;

struct PoleLabel {
    int column;
    std::string_view text;
};

// One label under every pole, an eighth of a mile apart.
constexpr PoleLabel sevenEighthsLabels[] = {{7, "S"},    {16, "1/8"}, {26, "2/8"}, {36, "3/8"},
                                            {46, "4/8"}, {56, "5/8"}, {66, "6/8"}, {77, "F"}};
constexpr PoleLabel oneMileLabels[] = {{7, "S"},    {15, "1/8"}, {24, "2/8"}, {33, "3/8"}, {41, "4/8"},
                                       {50, "5/8"}, {59, "6/8"}, {67, "7/8"}, {77, "F"}};
constexpr PoleLabel nineEighthsLabels[] = {{7, "S"},    {14, "1/8"}, {22, "2/8"}, {30, "3/8"}, {37, "4/8"},
                                           {45, "5/8"}, {53, "6/8"}, {61, "7/8"}, {69, "8/8"}, {77, "F"}};

// The texts are equally long, so the condition always starts in one column.
struct DistanceMarks {
    float poleSpacing;  // before the track scale
    std::span<const PoleLabel> labels;
    std::string_view line;
};

DistanceMarks distanceMarks(int distance) {
    switch (distance) {
        case 600:
            return {80.0f, sevenEighthsLabels, "       DISTANCE  =  7/8  MILE                TRACK CONDITION  =   "};
        case 675:
            return {70.0f, oneMileLabels, "       DISTANCE  =  1  MILE                  TRACK CONDITION  =   "};
        default:
            return {62.222f, nineEighthsLabels, "       DISTANCE  =  1  and  1/8  MILE        TRACK CONDITION  =   "};
    }
}

}  // namespace

void drawTrack(Game& game) {
    Platform& p = game.platform;
    const TrackLayout& track = trackLayout(game.platform.displayType);
    const DistanceMarks marks = distanceMarks(game.race.distance);

    // Summed in single precision: at 1 1/8 mile the last sum falls just short
    // of the finish and still draws the finish pole.
    const float spacing = track.trackScale * marks.poleSpacing;
    std::vector<int> poleColumns;
    for (float x = static_cast<float>(track.trackStartX); x <= static_cast<float>(track.trackEndX); x += spacing) {
        const int column = static_cast<int>(std::lround(x));
        drawLine(p.graphics, column, 0, column, track.poleBottom);
        poleColumns.push_back(column);
    }

    for (const PoleLabel& label : marks.labels) {
        printAtContinued(p, labelRow, track.labelShift + label.column, label.text);
    }
    printAtContinued(p, distanceRow, 1, std::string(marks.line) + game.race.trackCondition);

    // A figure has reached the finish pole when it stands at finishX, so its
    // front is that far ahead of its position; the poles are measured alike.
    const double front = track.trackEndX - track.finishX;
    RaceTrack called{game.race.distance,
                     game.race.trackCondition,
                     {},
                     track.finishX,
                     static_cast<double>(game.images.strideA[0].width),
                     stepsBeforeStretch,
                     colourStepSeconds(game.race.trackCondition, false),
                     colourStepSeconds(game.race.trackCondition, true)};
    for (std::size_t i = 1; i + 1 < poleColumns.size() && i + 1 < marks.labels.size(); ++i) {
        called.poles.push_back({std::string(marks.labels[i].text), poleColumns[i] - front});
    }
    beginRace(p, called);
}

}  // namespace hoofbeat
