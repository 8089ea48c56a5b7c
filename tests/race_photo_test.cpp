/*
 * Checks which photo-finish message appears for given arrival steps, and the pause that follows
 * it. The tests write the arrival steps, closing divisors and finish order straight into the game
 * instead of running a course, then read text row 24 and the trace. A replayed generator shows
 * that an announcement costs exactly one draw and that a race without one costs none.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "game/core/game.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

using test::eventsOf;
using test::Json;
using test::VirtualGame;

// Fills the text with spaces to the full 80 columns of a row. The text may not be longer than 80,
// because the subtraction is unsigned.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

const std::string allThree = "    PHOTO FINISH ----  1st, 2nd, and 3rd place ---- JUDGES REVIEWING RACE";
const std::string firstTwo = "    PHOTO FINISH ----  1st, and 2nd place ---- JUDGES REVIEWING RACE";
const std::string lastTwo = "    PHOTO FINISH ----  2nd, and 3rd place ---- JUDGES REVIEWING RACE";
const std::string third = "    PHOTO FINISH ----  3rd place ---- JUDGES REVIEWING RACE";

// second and third are the stretch steps on which those horses arrive; the winner's step is 5
// throughout. Divisors are listed by lane, so entry 0 belongs to horse 1.
struct PhotoCase {
    const char* what;
    int second, third;
    std::array<int, 8> closingDivisors;
    std::array<int, 3> finishOrder;
    std::string message;  // empty: no photo finish
};

// Equal arrival steps share a photo. With 7 and 8, an unplaced horse of divisor 8 ties for third:
// in the order 1, 2, 4 that is horse 3. Divisor 8 changes nothing at 6 and 7, since that race ends
// a step before such a horse arrives.
const PhotoCase photoCases[] = {
    {"all three on one step", 5, 5, {8, 8, 8, 8, 8, 8, 8, 8}, {1, 2, 3}, allThree},
    {"third one step later", 5, 6, {9, 9, 9, 9, 9, 9, 9, 9}, {4, 5, 6}, firstTwo},
    {"second and third at six", 6, 6, {10, 8, 8, 8, 8, 8, 8, 8}, {1, 2, 3}, lastTwo},
    {"second and third at seven", 7, 7, {12, 11, 10, 9, 8, 12, 11, 10}, {8, 7, 6}, lastTwo},
    {"six and seven", 6, 7, {8, 8, 8, 8, 8, 8, 8, 8}, {1, 2, 3}, ""},
    {"unplaced horse on the line at eight", 7, 8, {9, 10, 8, 11, 12, 9, 10, 11}, {1, 2, 4}, third},
    {"unplaced horse in lane 8", 7, 8, {9, 9, 9, 9, 9, 9, 9, 8}, {1, 2, 3}, third},
    {"only placed horses drew 8", 7, 8, {8, 8, 8, 9, 10, 11, 12, 9}, {3, 1, 2}, ""},
    {"nobody drew 8", 7, 8, {9, 10, 11, 12, 9, 10, 11, 12}, {1, 2, 3}, ""},
};

TEST(PhotoFinish, TheFirstRuleThatHoldsChoosesTheMessage) {
    for (const PhotoCase& c : photoCases) {
        SCOPED_TRACE(c.what);
        VirtualGame vg;
        Game& game = *vg.game;
        enterGraphicsScreen(game);
        game.course.secondArrivalStep = c.second;
        game.course.thirdArrivalStep = c.third;
        for (std::size_t k = 0; k < 8; ++k) game.course.lanes[k].closingDivisor = c.closingDivisors[k];
        game.finishOrder = c.finishOrder;
        game.random = seedRandom(600);
        announcePhotoFinish(game);

        const std::vector<Json> pauses = eventsOf(vg.trace(), "pause");
        EXPECT_EQ(game.finishOrder, c.finishOrder) << "the order of the draw stands";
        // Without a photo finish the row stays blank and the generator is untouched, so later
        // draws are not shifted.
        if (c.message.empty()) {
            EXPECT_EQ(vg.row(24), std::string(80, ' '));
            EXPECT_TRUE(pauses.empty());
            EXPECT_EQ(game.random.state, seedRandom(600).state);
        } else {
            EXPECT_EQ(vg.row(24), padded(c.message));
            ASSERT_EQ(pauses.size(), 1u);
            Random replay = seedRandom(600);
            // Five values from 3 give a pause of 3 to 7 seconds, and the state check after it
            // rules out a second draw.
            EXPECT_EQ(pauses[0]["seconds"].number(), drawWhole(replay, 3, 5));
            EXPECT_EQ(game.random.state, replay.state);
        }
        EXPECT_EQ(vg.row(23), std::string(80, ' ')) << "the race-over message above is left alone";
    }
}

TEST(PhotoFinish, JudgesReviewForThreeToSevenWholeSeconds) {
    std::set<double> lengths;
    for (int i = 0; i < 200; ++i) {
        VirtualGame vg;
        Game& game = *vg.game;
        game.course.secondArrivalStep = 5;
        game.course.thirdArrivalStep = 5;
        game.finishOrder = {1, 2, 3};
        game.random = seedRandom(i);
        announcePhotoFinish(game);
        lengths.insert(eventsOf(vg.trace(), "pause").at(0)["seconds"].number());
    }
    // Over 200 seeds each of the five lengths must occur, and no fraction or other length may.
    EXPECT_EQ(lengths, (std::set<double>{3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace hoofbeat
