/*
 * Runs the race animation on a virtual machine and judges it by the pixels at each pause, the
 * order of pauses and tones, and the text left on the screen. RaceScreen joins a recording
 * backend, a platform and a game whose horses are plain rectangles, so figureAt can tell the two
 * gallop poses apart by counting lit pixels. The platform writes its events as lines of JSON,
 * which trace() parses and timeline() shortens to words that can be compared as a list. Fixed
 * random seeds make each race repeatable. A test enters the graphics screen before it runs a step
 * or a race.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backends/virtual/virtual_backend.h"
#include "game/core/game.h"
#include "json.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

using test::eventsOf;
using test::Json;

// The virtual machine, keeping a copy of the graphics screen at every pause.
class FrameRecorder final : public Backend {
public:
    explicit FrameRecorder(const std::string& keys) : inner_(setupWithKeys(keys)) {}
    double now() override { return inner_.now(); }
    void sleepUntil(double time) override { inner_.sleepUntil(time); }
    std::optional<unsigned char> takeKey() override { return inner_.takeKey(); }
    // Pictures and sounds for a player are dropped; the tests read the recorded frames and the
    // trace instead.
    void show(const ScreenView&) override {}
    void sound(const ScheduledNote&) override {}
    double timeOfDay() override { return inner_.timeOfDay(); }
    std::string date() override { return inner_.date(); }
    bool printLine(std::string_view text) override { return inner_.printLine(text); }
    bool formFeed() override { return inner_.formFeed(); }
    // The vector stores a full copy, so drawing done after the pause does not change the frame.
    void graphicsFrame(const GraphicsScreen& screen) override { frames.push_back(screen); }

    std::vector<GraphicsScreen> frames;

private:
    // Static, because it runs while inner_ is still being constructed.
    static VirtualMachineSetup setupWithKeys(const std::string& keys) {
        VirtualMachineSetup setup;
        setup.keys.assign(keys.begin(), keys.end());
        return setup;
    }
    VirtualBackend inner_;
};

// Pixels lie row by row, so (x, y) is at y * width + x, and 1 is lit. Half of an odd width rounds
// down: 24 of 49 columns, 47 of 95.
GraphicsImage filledImage(int width, int height, bool leftHalfOnly) {
    GraphicsImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < (leftHalfOnly ? width / 2 : width); ++x)
            image.pixels[static_cast<std::size_t>(y * width + x)] = 1;
    return image;
}

// A race screen of one display type, with stand-in figures: the first gallop
// position a filled rectangle, the second its left half.
struct RaceScreen {
    explicit RaceScreen(char displayType, const std::string& keys = {})
        : backend(keys), platform(makePlatform(backend)), game(platform) {
        // The platform writes through this pointer, so traceText must live as long as the game is
        // played.
        platform.trace = &traceText;
        setDisplayType(game.platform, displayType);
        const int width = displayType == 'c' ? 49 : 95;
        const int height = displayType == 'c' ? 17 : 32;
        // The blank covers one row more on the monochrome display, as captured.
        const int blankHeight = displayType == 'c' ? height : height + 1;
        // The blank is all unlit pixels and wipes a figure when put over it.
        game.images.blank = GraphicsImage{width, blankHeight,
                                          std::vector<std::uint8_t>(static_cast<std::size_t>(width * blankHeight), 0)};
        for (std::size_t k = 0; k < 8; ++k) {
            game.images.strideA[k] = filledImage(width, height, false);
            game.images.strideB[k] = filledImage(width, height, true);
        }
        game.race.trackCondition = "normal";
        game.race.distance = 600;
        // Horse numbers from 1, in the order of arrival; the lane of horse n has index n - 1.
        game.finishOrder = {3, 1, 8};
        // The tests that call showCourseStep directly need the factor here, as only
        // runRaceAnimation sets it again.
        game.frameDelayFactor = trackLayout(displayType).frameDelayFactor;
    }

    // Parses the whole text again at each call, so it can be used at any point of a test. A line
    // that is not valid JSON fails the test but does not stop it.
    std::vector<Json> trace() const {
        std::vector<Json> events;
        std::istringstream in(traceText.str());
        std::string line;
        while (std::getline(in, line)) {
            Json event;
            EXPECT_TRUE(test::parseJson(line, event)) << line;
            events.push_back(event);
        }
        return events;
    }
    std::string row(int r) const { return rowText(platform.text, r); }

    // Members are built in this order, and each needs an earlier one: the platform is made from
    // the backend and the game from the platform.
    FrameRecorder backend;
    Platform platform;
    std::ostringstream traceText;
    Game game;
};

// How many pixels of the rectangle are lit.
int litIn(const GraphicsScreen& screen, int x0, int y0, int width, int height) {
    int lit = 0;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) lit += pixelAt(screen, x, y);
    return lit;
}

// The figure standing at (x, y): 'A', 'B' or ' ' for an empty place.
char figureAt(const GraphicsScreen& screen, const GraphicsImage& image, int x, int y) {
    // For a figure of 49 by 17 the left part is 24 * 17 = 408 pixels and the right 25 * 17 = 425.
    // Both full is the first pose, left full and right empty the second. A figure one pixel off
    // leaves a part neither full nor empty and gives '?', which no test expects.
    const int left = litIn(screen, x, y, image.width / 2, image.height);
    const int right = litIn(screen, x + image.width / 2, y, image.width - image.width / 2, image.height);
    if (left == (image.width / 2) * image.height && right == (image.width - image.width / 2) * image.height) return 'A';
    if (left == (image.width / 2) * image.height && right == 0) return 'B';
    if (left == 0 && right == 0) return ' ';
    return '?';
}

// The pauses, tones and course steps, in order, as short words.
std::vector<std::string> timeline(const std::vector<Json>& trace) {
    std::vector<std::string> out;
    char text[64];
    for (const Json& event : trace) {
        const std::string& ev = event["ev"].str();
        if (ev == "pause") {
            // Six significant digits hide the rounding of the float delay factor, so 0.15 * 1.3f
            // still reads 0.195.
            std::snprintf(text, sizeof text, "pause %.6g", event["seconds"].number());
        } else if (ev == "tone") {
            std::snprintf(text, sizeof text, "tone %g %g", event["hz"].number(), event["ticks"].number());
        } else if (ev == "course") {
            std::snprintf(text, sizeof text, "course");
        } else {
            // Events such as play, input and key are left out, so a comparison says nothing about
            // where they fall.
            continue;
        }
        out.push_back(text);
    }
    return out;
}

TEST(ShowCourseStep, TwoFramesEachWipingTheLastPlaceAndPuttingTheNextPose) {
    for (char displayType : {'c', 'h'}) {
        SCOPED_TRACE(displayType);
        RaceScreen screen(displayType);
        Game& game = screen.game;
        // A lane is taller than its figure on both displays, 20 against 17 rows and 34 against 32,
        // so neighbouring figures do not overlap.
        const int laneHeight = displayType == 'c' ? 20 : 34;
        const GraphicsImage& figure = game.images.strideA[0];
        enterGraphicsScreen(game);
        // Moving lanes, a lane standing still and one held on the line.
        const std::array<std::array<double, 3>, 8> places{{{0, 150.5, 301},
                                                           {10, 110, 210},
                                                           {200, 200, 200},
                                                           {300, 400, 500},
                                                           {570, 570, 570},
                                                           {20.4, 120.4, 220.4},
                                                           {5, 105, 205},
                                                           {100, 200, 300}}};
        // The three places are where the figure stood before the step, where the first frame shows
        // it and where the second does. The old figure is drawn in the second pose, as a finished
        // step leaves it.
        for (std::size_t k = 0; k < 8; ++k) {
            Lane& lane = game.course.lanes[k];
            lane.previousPosition = places[k][0];
            lane.midPosition = places[k][1];
            lane.position = places[k][2];
            // Where the previous step left the figure.
            putImage(screen.platform.graphics, game.images.strideB[k], static_cast<int>(std::lround(places[k][0])),
                     static_cast<int>(k) * laneHeight);
        }
        showCourseStep(game, false);

        ASSERT_EQ(screen.backend.frames.size(), 2u);
        // The first frame has to come from the recorder, since the second has been drawn over it
        // on the live screen. The live screen itself then serves as the second frame.
        const GraphicsScreen& first = screen.backend.frames[0];
        const GraphicsScreen& second = screen.platform.graphics;
        for (std::size_t k = 0; k < 8; ++k) {
            SCOPED_TRACE(k + 1);
            const int y = static_cast<int>(k) * laneHeight;
            // Rounding goes to the nearest pixel with halves away from zero, so 150.5 becomes 151
            // and 120.4 becomes 120.
            const int previous = static_cast<int>(std::lround(places[k][0]));
            const int mid = static_cast<int>(std::lround(places[k][1]));
            const int position = static_cast<int>(std::lround(places[k][2]));
            EXPECT_EQ(figureAt(first, figure, mid, y), 'A');
            EXPECT_EQ(figureAt(second, figure, position, y), 'B');
            // An old place can be seen empty only when the new figure stands clear of it. On the
            // colour display lane 1 goes from 0 to 151, and 0 + 49 <= 151, so it is looked at; the
            // lane staying at 570 is not.
            if (previous + figure.width <= mid) {
                EXPECT_EQ(figureAt(first, figure, previous, y), ' ');
            }
            if (mid + figure.width <= position) {
                EXPECT_EQ(figureAt(second, figure, mid, y), ' ');
            }
        }
        // The middle point 150.5 of lane 1 is drawn at 151.
        EXPECT_TRUE(pixelAt(first, 151, 0));
        // Unlit at 150 together with lit at 151 rules out rounding down.
        EXPECT_FALSE(pixelAt(first, 150, 0));
    }
}

TEST(ShowCourseStep, AHorsePassingAPoleWipesThePoleInsideItsRectangle) {
    RaceScreen screen('c');
    Game& game = screen.game;
    enterGraphicsScreen(game);
    // The poles must be on the screen before the step, or there would be nothing to wipe.
    drawTrack(game);
    for (Lane& lane : game.course.lanes) lane = {200, 40, 120, 0, 8};
    showCourseStep(game, false);
    const GraphicsScreen& shown = screen.platform.graphics;
    // The pole at x 52 stood inside lane 1's first-frame figure (x 40 to 88).
    for (int y = 0; y < 17; ++y) EXPECT_FALSE(pixelAt(shown, 52, y)) << y;
    // The lane is 20 rows high but the figure only 17, so the pole survives in rows 17 to 19.
    for (int y = 17; y < 20; ++y) EXPECT_TRUE(pixelAt(shown, 52, y)) << y;
}

struct PauseCase {
    const char* condition;
    bool inStretch;
    char displayType;
    std::vector<double> first, second;  // the pauses after each frame, in order
};

// Uses the same format as timeline(), since the words are compared as text.
std::vector<std::string> pauseWords(const std::vector<double>& seconds) {
    std::vector<std::string> words;
    char text[32];
    for (double s : seconds) {
        std::snprintf(text, sizeof text, "pause %.6g", s);
        words.push_back(text);
    }
    return words;
}

// A sloppy stretch adds a pause of its own after each frame's pause.
TEST(ShowCourseStep, PausesFollowTheShownConditionAndTheDisplaysFactor) {
    // Each first pause is a base time multiplied by the display's factor, 1.3 for c and 0.8 for h.
    // Normal gives 0.15 * 1.3 = 0.195 and 0.15 * 0.8 = 0.12; the bases for fast and for slow or
    // sloppy are 0.1 and 0.21. The pauses after the second frame are twice as long. In the stretch
    // only sloppy differs, by a further 0.03 times the factor, 0.039 on the colour display.
    const PauseCase cases[] = {
        {"normal", false, 'c', {0.195}, {0.39}},
        {"normal", true, 'h', {0.12}, {0.24}},
        {"fast", false, 'c', {0.13}, {0.26}},
        {"fast", true, 'h', {0.08}, {0.16}},
        {"slow", true, 'c', {0.273}, {0.546}},
        {"slow", false, 'h', {0.168}, {0.336}},
        {"sloppy", false, 'c', {0.273}, {0.546}},
        {"sloppy", true, 'c', {0.273, 0.039}, {0.546, 0.078}},
        {"sloppy", true, 'h', {0.168, 0.024}, {0.336, 0.048}},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + (c.inStretch ? " stretch " : " ") + c.displayType);
        RaceScreen screen(c.displayType);
        screen.game.race.trackCondition = c.condition;
        enterGraphicsScreen(screen.game);
        showCourseStep(screen.game, c.inStretch);
        // Each frame's tone comes before its pauses, so the words alternate in the order they were
        // played.
        std::vector<std::string> expected{"tone 140 0.5"};
        for (const std::string& word : pauseWords(c.first)) expected.push_back(word);
        expected.push_back("tone 110 0.25");
        for (const std::string& word : pauseWords(c.second)) expected.push_back(word);
        EXPECT_EQ(timeline(screen.trace()), expected);
    }
}

// The first music string of each pre-race tune.
const std::map<int, std::string> postTuneOpenings{
    {1, "mb t130 l8 o3 ggeg agl4e l8e l4d. l8e l4d. l8ggeg agl4e"},
    {2, "mb t180 l8"},
    {3, " mb t180 o3 l4b-  l8p l16b-b- l4b-l8pl16b-b-l8b-ge-gb-gb-o4e-"},
    {4, "mb o3 t130 l8 d l16 dd l8d l16dd l8d l16dd l8dd l4gl2b p4"},
};

TEST(RunRaceAnimation, TuneGateStartCallSignalStepsAndRaceOver) {
    for (char displayType : {'c', 'h'}) {
        SCOPED_TRACE(displayType);
        RaceScreen screen(displayType);
        Game& game = screen.game;
        // The words must be loaded before the race, which takes its tune from them.
        loadConditionAndTuneWords(game.words);
        game.frameDelayFactor = 5;  // set again from the display before the race
        game.random = seedRandom(77);
        // Drawing from a copy foretells the tune without moving the game's own generator. This
        // holds only while the tune is the first thing runRaceAnimation draws.
        Random replay = game.random;
        const int tuneNumber = drawWhole(replay, 1, 4);
        enterGraphicsScreen(game);
        runRaceAnimation(game);

        const std::vector<Json> trace = screen.trace();
        EXPECT_EQ(eventsOf(trace, "play").at(0)["music"].str(), postTuneOpenings.at(tuneNumber));
        EXPECT_EQ(game.frameDelayFactor, displayType == 'c' ? 1.3f : 0.8f);

        // Everything timed, in order.
        const std::vector<std::string> steps = timeline(trace);
        // Seven pauses separate the eight horses entering the gate; the last horse is first seen
        // in the frame of the start call.
        std::vector<std::string> expected(7, "pause 0.625");
        // Three times the call is shown for 0.75 s and then gone for 0.25 s.
        for (int i = 0; i < 3; ++i) {
            expected.push_back("pause 0.75");
            expected.push_back("pause 0.25");
        }
        // Makes sure that the start pause, at index 7 + 6 = 13, is there to be read.
        ASSERT_GT(steps.size(), expected.size() + 2);
        // The length is random, so the value from the run goes into the expected list and is
        // checked by itself further down.
        const std::string startPause = steps[expected.size()];
        expected.push_back(startPause);
        expected.push_back("tone 440 5");
        // Read after the race, because the third arrival is known only once the course has been
        // worked out. A third arrival at step 30 would mean 40 steps.
        const int courseSteps = 10 + game.course.thirdArrivalStep;
        for (int s = 0; s < courseSteps; ++s) {
            const bool normalColour = displayType == 'c';
            expected.insert(expected.end(), {"course", "tone 140 0.5", normalColour ? "pause 0.195" : "pause 0.12",
                                             "tone 110 0.25", normalColour ? "pause 0.39" : "pause 0.24"});
        }
        // Two closing pauses follow the last step, with no tone or course event between them.
        expected.push_back("pause 1");
        expected.push_back("pause 2");
        EXPECT_EQ(steps, expected);
        // The start pause is 2 / m seconds, m a whole number from 1 to 10.
        const double m = 2 / std::stod(startPause.substr(6));
        EXPECT_NEAR(m, std::round(m), 1e-4);
        EXPECT_GE(std::round(m), 1);
        EXPECT_LE(std::round(m), 10);

        // The start call waits for the tune to end.
        const std::vector<Json> pauses = eventsOf(trace, "pause");
        // The tune may be several play events, so its end is the time of the first plus the
        // lengths of all their notes; the third value of a note is its length.
        double tuneEnd = eventsOf(trace, "play").at(0)["t"].number();
        for (const Json& play : eventsOf(trace, "play"))
            for (const Json& note : play["notes"].array()) tuneEnd += note[2].number();
        // The pause at index 7 is the first of the start call. The allowance covers rounded times
        // in the trace.
        EXPECT_GE(pauses.at(7)["t"].number(), tuneEnd - 1e-3);

        // Frames: one at every pause. The gate fills lane by lane; the call
        // shows three times and is gone when the signal sounds.
        const auto& frames = screen.backend.frames;
        // The frame numbers below are also pause numbers, so the two counts must agree before any
        // frame is looked up.
        ASSERT_EQ(frames.size(), pauses.size());
        const int laneHeight = trackLayout(displayType).laneHeight;
        const GraphicsImage& figure = game.images.strideA[0];
        for (int f = 0; f < 8; ++f) {
            for (int k = 0; k < 8; ++k) {
                // Frame 1 shows lane 1 alone, and frame 8 shows all eight.
                const char want = k <= f ? 'A' : ' ';
                EXPECT_EQ(figureAt(frames[static_cast<std::size_t>(f)], figure, 0, k * laneHeight), want)
                    << "frame " << f + 1 << " lane " << k + 1;
            }
        }
        // The size of a text cell differs between the displays, so it is read from a frame.
        const GraphicsScreen& sample = frames[0];
        const int cellWidth = sample.cellWidth, cellHeight = sample.cellHeight;
        for (int f = 7; f <= 13; ++f) {
            const int lit =
                litIn(frames[static_cast<std::size_t>(f)], 24 * cellWidth, 22 * cellHeight, 28 * cellWidth, cellHeight);
            // At indices 7, 9 and 11 the call stands in row 23, from column 25 on; 8, 10 and 12
            // are the gaps, and 13 is the start pause, when the row must be dark too.
            if (f == 7 || f == 9 || f == 11) {
                EXPECT_GT(lit, 0) << "frame " << f + 1;
            } else {
                EXPECT_EQ(lit, 0) << "frame " << f + 1;
            }
        }
        EXPECT_EQ(screen.row(23), std::string(24, ' ') + "RACE  OVER" + std::string(46, ' '));
    }
}

// The seeds are fixed, so the result is the same on every run. A change in how the random numbers
// are drawn can change which tunes the forty seeds give.
TEST(RunRaceAnimation, EveryPreRaceTuneComesUp) {
    std::set<int> tunes;
    for (int seed = 0; seed < 40; ++seed) {
        RaceScreen screen('c');
        loadConditionAndTuneWords(screen.game.words);
        screen.game.random = seedRandom(seed);
        enterGraphicsScreen(screen.game);
        runRaceAnimation(screen.game);
        const std::string opening = eventsOf(screen.trace(), "play").at(0)["music"].str();
        // The opening must equal a whole music string; one that matches none adds nothing to the
        // set.
        for (const auto& [number, music] : postTuneOpenings) {
            if (music == opening) tunes.insert(number);
        }
    }
    EXPECT_EQ(tunes, (std::set<int>{1, 2, 3, 4}));
}

// The race screen from the start prompt to the photo finish, on the
// monochrome display.
TEST(RaceScreen, FromTheStartPromptToTheJudges) {
    // The one space in the keyboard answers the start prompt.
    RaceScreen screen('h', " ");
    Game& game = screen.game;
    loadConditionAndTuneWords(game.words);
    game.race.distance = 750;
    game.race.trackCondition = "sloppy";
    game.random = seedRandom(3);
    // The three calls run in playing order on one screen, and the later checks see what all of
    // them together have left.
    openRaceScreen(game);
    runRaceAnimation(game);
    announcePhotoFinish(game);

    EXPECT_EQ(screen.row(21), "         S      1/8     2/8     3/8    4/8     5/8     6/8     7/8     8/8     F");
    EXPECT_EQ(screen.row(22), "       DISTANCE  =  1  and  1/8  MILE        TRACK CONDITION  =   sloppy        ");
    EXPECT_EQ(screen.row(23), std::string(24, ' ') + "RACE  OVER" + std::string(46, ' '));
    const std::vector<Json> steps = eventsOf(screen.trace(), "course");
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(10 + game.course.thirdArrivalStep));
    // The placed horses end on the line, drawn there in their second pose.
    const Json& last = steps.back()["lanes"];
    // Horse 3 is in lane index 2, so its figure is looked for at y 2 * 34 = 68. The third value of
    // a lane in the trace is its place at the end of the step.
    for (int horse : game.finishOrder) {
        EXPECT_NEAR(last[static_cast<std::size_t>(horse - 1)][2].number(), 623, 1e-6);
        EXPECT_EQ(figureAt(screen.platform.graphics, game.images.strideB[0], 623, (horse - 1) * 34), 'B');
    }
    // The order was fixed before the race; the animation has to bring the horses in by it and
    // leave it unchanged.
    EXPECT_EQ(game.finishOrder, (std::array<int, 3>{3, 1, 8}));
    // Track and horses are pixels only, so the text rows over them stay blank.
    for (int row = 1; row <= 20; ++row) EXPECT_EQ(screen.row(row), std::string(80, ' ')) << row;
}

}  // namespace
}  // namespace hoofbeat
