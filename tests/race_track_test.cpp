/*
 * Checks what is settled and shown before the horses run: the drawn condition and distance, the
 * track picture, and the screen that leads to it. Draws are checked both by their frequency and by
 * replaying the generator, while the picture is compared pixel by pixel for the poles and row by
 * row for the text. One table of expected tracks serves both the drawing test and the
 * opening-screen test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/core/game.h"
#include "game/ui/screen.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

using test::eventsOf;
using test::Json;
using test::VirtualGame;

// The x of every lit pixel of the top row: the poles, nothing else is drawn there.
std::vector<int> litColumnsOfTopRow(const GraphicsScreen& screen) {
    std::vector<int> xs;
    // Scanning from left to right yields ascending positions, so the result compares directly with
    // the pole lists in the table.
    for (int x = 0; x < screen.width; ++x)
        if (pixelAt(screen, x, 0)) xs.push_back(x);
    return xs;
}

TEST(RaceConditions, NormalComesUpTwiceAsOftenAndTheDistancesEquallyOften) {
    VirtualGame vg;
    Game& game = *vg.game;
    // The condition is picked from these words, so they have to be loaded before the first draw.
    loadConditionAndTuneWords(game.words);
    game.random = seedRandom(4321.5);
    constexpr int races = 6000;
    std::map<std::string, int> conditions;
    std::map<int, int> distances;
    for (int i = 0; i < races; ++i) {
        drawRaceConditions(game);
        ++conditions[game.race.trackCondition];
        ++distances[game.race.distance];
    }
    // The counts are checked before the lookups below, because indexing a map with a missing key
    // would add it with a count of zero.
    ASSERT_EQ(conditions.size(), 4u);
    ASSERT_EQ(distances.size(), 3u);
    // Each bound lies more than six standard deviations from its share.
    EXPECT_NEAR(conditions["normal"] / double(races), 0.4, 0.04);
    // One word in five names each of these, while normal fills the other two places and so has a
    // share of 0.4.
    for (const char* rare : {"slow", "sloppy", "fast"})
        EXPECT_NEAR(conditions[rare] / double(races), 0.2, 0.04) << rare;
    for (int distance : {600, 675, 750}) EXPECT_NEAR(distances[distance] / double(races), 1.0 / 3, 0.04) << distance;
}

TEST(RaceConditions, TheConditionIsDrawnFirstThenTheDistance) {
    for (double seed : {0.0, 1.25, 777.0, 86399.0}) {
        VirtualGame vg;
        Game& game = *vg.game;
        loadConditionAndTuneWords(game.words);
        game.random = seedRandom(seed);
        Random replay = game.random;
        // The draw is a word number from 1 to 5, so one is subtracted to index the word list.
        const int word = drawWhole(replay, 1, 5);
        const int distanceChoice = drawWhole(replay, 1, 3);
        drawRaceConditions(game);
        EXPECT_EQ(game.race.trackCondition, game.words.trackConditionWords[static_cast<std::size_t>(word - 1)]);
        // Choices 1, 2 and 3 give 600, 675 and 750.
        EXPECT_EQ(game.race.distance, 600 + 75 * (distanceChoice - 1));
        EXPECT_EQ(game.random.state, replay.state) << "two draws and no more";
    }
}

// Poles are x positions in ascending order; labels is the complete 80-column text row beneath
// them, spaces included.
struct TrackCase {
    char displayType;
    int distance;
    std::vector<int> poles;
    std::string labels;
};

// Poles divide a fixed span evenly, from 52 to 612 on display c and from 96 to 712 on h, into 7, 8
// or 9 parts by distance. Positions are rounded: 560 / 9 is 62.22, so the third pole is at 176 and
// the fourth at 239. Keep the order of the entries, since the opening-screen test picks entry 4 by
// index.
const TrackCase trackCases[] = {
    {'c',
     600,
     {52, 132, 212, 292, 372, 452, 532, 612},
     "      S        1/8       2/8       3/8       4/8       5/8       6/8        F   "},
    {'c',
     675,
     {52, 122, 192, 262, 332, 402, 472, 542, 612},
     "      S       1/8      2/8      3/8     4/8      5/8      6/8     7/8       F   "},
    {'c',
     750,
     {52, 114, 176, 239, 301, 363, 425, 488, 550, 612},
     "      S      1/8     2/8     3/8    4/8     5/8     6/8     7/8     8/8     F   "},
    {'h',
     600,
     {96, 184, 272, 360, 448, 536, 624, 712},
     "         S        1/8       2/8       3/8       4/8       5/8       6/8        F"},
    {'h',
     675,
     {96, 173, 250, 327, 404, 481, 558, 635, 712},
     "         S       1/8      2/8      3/8     4/8      5/8      6/8     7/8       F"},
    {'h',
     750,
     {96, 164, 233, 301, 370, 438, 507, 575, 644, 712},
     "         S      1/8     2/8     3/8    4/8     5/8     6/8     7/8     8/8     F"},
};

TEST(DrawTrack, PolesLabelsAndDistanceLineForEveryDistanceOnBothDisplays) {
    // Each gap between poles is an eighth of a mile: 600 has 7 gaps and reads 7/8, 675 has 8 and
    // reads 1 mile, 750 has 9.
    const std::map<int, std::string> distanceLines{
        {600, "       DISTANCE  =  7/8  MILE                TRACK CONDITION  =   sloppy        "},
        {675, "       DISTANCE  =  1  MILE                  TRACK CONDITION  =   sloppy        "},
        {750, "       DISTANCE  =  1  and  1/8  MILE        TRACK CONDITION  =   sloppy        "},
    };
    for (const TrackCase& c : trackCases) {
        SCOPED_TRACE(std::string(1, c.displayType) + " " + std::to_string(c.distance));
        VirtualGame vg;
        Game& game = *vg.game;
        setDisplayType(game.platform, c.displayType);
        game.race.distance = c.distance;
        game.race.trackCondition = "sloppy";
        // The display type is set before the graphics screen is entered, and the track is drawn
        // only after that.
        enterGraphicsScreen(game);
        drawTrack(game);

        const GraphicsScreen& screen = vg.platform.graphics;
        EXPECT_EQ(litColumnsOfTopRow(screen), c.poles);
        // The last pixel row of a pole, which depends on the display's resolution.
        const int poleBottom = c.displayType == 'c' ? 160 : 272;
        for (int x : c.poles) {
            // The lowest pixel of a pole may fall into a label's text cell.
            for (int y = 0; y < poleBottom; ++y) ASSERT_TRUE(pixelAt(screen, x, y)) << x << "," << y;
        }
        if (c.displayType == 'h') {
            // On the monochrome display the pole ends above an empty text row.
            for (int x : c.poles) {
                EXPECT_TRUE(pixelAt(screen, x, poleBottom)) << x;
                EXPECT_FALSE(pixelAt(screen, x, poleBottom + 1)) << x;
            }
        }
        EXPECT_EQ(vg.row(21), c.labels);
        EXPECT_EQ(vg.row(22), distanceLines.at(c.distance));
        // Drawing the track must leave the other rows free of text; row 24 is where the
        // photo-finish message goes later.
        for (int row : {1, 20, 23, 24}) EXPECT_EQ(vg.row(row), std::string(80, ' ')) << row;
    }
}

TEST(OpenRaceScreen, PromptThenGraphicsAndTrackWithAPauseAfterAPrintedRecord) {
    for (char recordWanted : {'n', 'y'}) {
        SCOPED_TRACE(recordWanted);
        // The single space is the key press that answers the prompt.
        VirtualGame vg(" ");
        Game& game = *vg.game;
        setDisplayType(game.platform, 'h');
        game.betRecordWanted = recordWanted;
        game.race.distance = 675;
        game.race.trackCondition = "fast";
        // Text left by the betting screens; the prompt check below fails if any of it is still
        // visible.
        printLine(vg.platform, "THE BETS OF THE LAST PLAYER");
        openRaceScreen(game);

        std::vector<std::string> kinds;
        for (const Json& event : vg.trace()) {
            const std::string& ev = event["ev"].str();
            if (ev == "pause")
                kinds.push_back("pause " + std::to_string(event["seconds"].number()));
            else
                kinds.push_back(ev == "mode" ? "mode " + event["mode"].str() : ev);
        }
        // The prompt and its key come before the switch to graphics, and a half-second pause ends
        // the sequence. std::to_string writes six decimals, hence 0.500000.
        std::vector<std::string> expected{"input", "key", "mode h", "pause 0.500000"};
        // A printed bet record stays readable for three seconds, so that pause must come before
        // the prompt.
        if (recordWanted == 'y') expected.insert(expected.begin(), "pause 3.000000");
        EXPECT_EQ(kinds, expected);

        // The input event carries the text screen as it stood when the key was awaited, which
        // matters because graphics have replaced it by the time openRaceScreen returns.
        const Json prompt = eventsOf(vg.trace(), "input").at(0);
        for (int row = 1; row <= 25; ++row) {
            std::string want(80, ' ');
            if (row == 9) want = "                   HIT ANY KEY TO BEGIN RACE !                                  ";
            if (row == 10) want = "                   *************************                                    ";
            EXPECT_EQ(prompt["screen"][static_cast<std::size_t>(row - 1)].str(), want) << row;
        }
        EXPECT_EQ(vg.platform.mode, ScreenMode::Graphics);
        // Entry 4 is display h at distance 675, matching the settings above.
        EXPECT_EQ(vg.row(21), trackCases[4].labels);
        EXPECT_EQ(vg.row(22), "       DISTANCE  =  1  MILE                  TRACK CONDITION  =   fast          ");
        EXPECT_EQ(litColumnsOfTopRow(vg.platform.graphics), trackCases[4].poles);
    }
}

}  // namespace
}  // namespace hoofbeat
