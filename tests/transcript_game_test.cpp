// Whole cards played with a screen-reader transcript beside the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>
#include <regex>
#include <string>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

// One race, two players with a bet each, the champions viewed.
constexpr const char* twoPlayerKeys = "nc  1\n2\nann\nbob\nv n2\n3\nw\n\n4\n5\np\n\n   y  ";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the transcript ends without a line end";
    return lines;
}

struct ReadCard {
    SimRun run;
    std::vector<std::string> transcript;
};

ReadCard playRead(const ScratchDir& dir, const std::string& keys, std::vector<std::string> options) {
    options.insert(options.end(), {"--transcript", "transcript.txt"});
    ReadCard card{runSim(dir.path, keys, options), {}};
    card.transcript = linesOf(fileText(dir.path / "transcript.txt"));
    return card;
}

// The lanes (1 to 8) of a course step, the farthest first; level lanes in lane order.
std::vector<int> orderOf(const Json& step) {
    std::vector<int> lanes(8);
    std::iota(lanes.begin(), lanes.end(), 1);
    auto at = [&](int lane) { return step["lanes"][static_cast<std::size_t>(lane - 1)][2].number(); };
    std::stable_sort(lanes.begin(), lanes.end(), [&](int a, int b) { return at(a) > at(b); });
    return lanes;
}

TEST(TranscriptGame, EveryQuestionWaitedOnIsReadInOrderWithTheTypedAnswers) {
    ScratchDir dir;
    dir.addProgramFile();
    const ReadCard card = playRead(dir, twoPlayerKeys, {});
    ASSERT_EQ(card.run.status, 0) << card.run.errors;

    const std::vector<std::string> questions{
        "      DO YOU WANT TO CREATE A NEW CHAMPION DATA FILE ?  (y/n)",
        "        WHICH TYPE OF GRAPHICS DISPLAY DO YOU HAVE ?   (c or h)",
        "                HIT ANY KEY TO CONTINUE !",
        "                HIT ANY KEY TO CONTINUE !",
        "HOW MANY RACES DO YOU WANT ON THE RACING CARD ? ( 1 - 10 ) 1",
        "HOW MANY PLAYERS ARE THERE ? ( 1 - 10 ) 2",
        "ENTER NAME OF PLAYER  1 ann",
        "ENTER NAME OF PLAYER  2 bob",
        "   PRESS  (v)  to (v)iew listing one race at a time on the screen",
        "              HIT ANY KEY TO BEGIN ENTERING BETS !",
        "         DO YOU WANT A PRINTED RECORD OF BETS ?  (y/n)",
        "dollar amount: 2",
        "horse number: 3",
        "type of bet (w)in /(p)lace /(s)how: w",
        "dollar amount:",
        "dollar amount: 4",
        "horse number: 5",
        "type of bet (w)in /(p)lace /(s)how: p",
        "dollar amount:",
        "                   HIT ANY KEY TO BEGIN RACE !",
        "                   HIT ANY KEY TO CONTINUE .",
        "                   HIT ANY KEY TO CONTINUE .",
        "          DO YOU WANT TO VIEW THE LIST OF CHAMPION BETTORS ?  (y/n)",
        "                     HIT ANY KEY TO CONTINUE !",
        "                     HIT ANY KEY TO EXIT THE GAME !",
    };
    ASSERT_EQ(eventsOf(card.run.trace, "input").size(), questions.size());
    auto next = card.transcript.begin();
    for (const std::string& question : questions) {
        next = std::find(next, card.transcript.end(), question);
        ASSERT_NE(next, card.transcript.end()) << "not read, or out of order: " << question;
        ++next;
    }
    // The last question is the transcript's last line; no row is ever blank
    // or ends in a blank.
    EXPECT_EQ(card.transcript.back(), questions.back());
    for (const std::string& line : card.transcript) {
        EXPECT_FALSE(line.empty() || line.back() == ' ') << "[" << line << "]";
    }
}

TEST(TranscriptGame, TheRaceCallFollowsTheCourseAndItsFinishIsTheResultsBoard) {
    const std::regex standings(R"((?:At [a-z ]+|Into the stretch): (\d) leads; (\d), [a-z0-9 ]+; (\d), [a-z0-9 ]+\.)");
    const std::regex finish(R"(Race over: (\d) first, (\d) second, (\d) third\.)");
    for (const char* time : {"43200", "1234.5", "50000", "86000"}) {
        for (char display : {'c', 'h'}) {
            SCOPED_TRACE(std::string("time ") + time + ", display " + display);
            ScratchDir dir;
            dir.addProgramFile();
            std::string keys = twoPlayerKeys;
            keys[1] = display;
            const ReadCard card = playRead(dir, keys, {"--time", time});
            ASSERT_EQ(card.run.status, 0) << card.run.errors;

            const std::vector<Json> steps = eventsOf(card.run.trace, "course");
            ASSERT_GE(steps.size(), 15u);
            std::size_t step = 0;
            int calls = 0;
            std::smatch match;
            std::vector<int> finishLine;
            for (const std::string& line : card.transcript) {
                if (std::regex_match(line, match, finish)) {
                    finishLine = {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
                    continue;
                }
                if (!std::regex_match(line, match, standings)) continue;
                ASSERT_TRUE(finishLine.empty()) << "called after the finish: " << line;
                // Each call names the first three of a step in course order, at or after the
                // step of the last call; the stretch is the course's last phase, from step 11.
                const std::vector<int> named{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
                if (line.starts_with("Into the stretch")) step = std::max<std::size_t>(step, 10);
                while (step < steps.size() && !std::equal(named.begin(), named.end(), orderOf(steps[step]).begin())) {
                    ++step;
                }
                ASSERT_LT(step, steps.size()) << "no step places the horses so: " << line;
                ++calls;
            }
            EXPECT_GE(calls, 1);

            // The board as the first earnings block shows it.
            const auto inputs = eventsOf(card.run.trace, "input");
            const auto board = std::find_if(inputs.begin(), inputs.end(), [](const Json& input) {
                return input["screen"][7].str().starts_with("1st ---   # ");
            });
            ASSERT_NE(board, inputs.end());
            auto horseAt = [&](std::size_t row) { return std::stoi((*board)["screen"][row].str().substr(12)); };
            EXPECT_EQ(finishLine, (std::vector<int>{horseAt(7), horseAt(9), horseAt(11)}));
        }
    }
}

TEST(TranscriptGame, KeepingATranscriptLeavesTheTraceAsItWas) {
    ScratchDir plain, read;
    plain.addProgramFile();
    read.addProgramFile();
    const SimRun without = runSim(plain.path, twoPlayerKeys, {"--time", "1234.5"});
    const ReadCard with = playRead(read, twoPlayerKeys, {"--time", "1234.5"});
    ASSERT_EQ(without.status, 0);
    ASSERT_EQ(with.run.status, 0);
    EXPECT_EQ(fileText(plain.path / "trace.jsonl"), fileText(read.path / "trace.jsonl"));
    EXPECT_EQ(fileText(plain.path / "players.dat"), fileText(read.path / "players.dat"));
}

}  // namespace
}  // namespace hoofbeat::test
