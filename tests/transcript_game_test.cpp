// Whole cards played with a screen-reader transcript beside the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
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

    // Each question, and after a choice question the key taken with its meaning.
    const std::vector<std::pair<std::string, std::string>> questions{
        {"      DO YOU WANT TO CREATE A NEW CHAMPION DATA FILE ?  y or n", "n, no"},
        {"        WHICH TYPE OF GRAPHICS DISPLAY DO YOU HAVE ?   (c or h)", "c, colour"},
        {"                HIT ANY KEY TO CONTINUE !", ""},
        {"                HIT ANY KEY TO CONTINUE !", ""},
        {"HOW MANY RACES DO YOU WANT ON THE RACING CARD ? (1 to 10) 1", ""},
        {"HOW MANY PLAYERS ARE THERE ? (1 to 10) 2", ""},
        {"ENTER NAME OF PLAYER  1 ann", ""},
        {"ENTER NAME OF PLAYER  2 bob", ""},
        {"   PRESS  v  to view listing one race at a time on the screen", "v, view"},
        {"              HIT ANY KEY TO BEGIN ENTERING BETS !", ""},
        {"         DO YOU WANT A PRINTED RECORD OF BETS ?  y or n", "n, no"},
        {"dollar amount: 2", ""},
        {"horse number: 3", ""},
        {"type of bet w for win, p for place, s for show: w", ""},
        {"dollar?", ""},  // asked again in the same form
        {"dollar amount: 4", ""},
        {"horse number: 5", ""},
        {"type of bet w for win, p for place, s for show: p", ""},
        {"dollar?", ""},
        {"                   HIT ANY KEY TO BEGIN RACE !", ""},
        {"                   HIT ANY KEY TO CONTINUE .", ""},
        {"                   HIT ANY KEY TO CONTINUE .", ""},
        {"          DO YOU WANT TO VIEW THE LIST OF CHAMPION BETTORS ?  y or n", "y, yes"},
        {"                     HIT ANY KEY TO CONTINUE !", ""},
        {"                     HIT ANY KEY TO EXIT THE GAME !", ""},
    };
    ASSERT_EQ(eventsOf(card.run.trace, "input").size(), questions.size());
    auto next = card.transcript.begin();
    for (const auto& [question, answer] : questions) {
        next = std::find(next, card.transcript.end(), question);
        ASSERT_NE(next, card.transcript.end()) << "not read, or out of order: " << question;
        ++next;
        if (!answer.empty()) {
            ASSERT_NE(next, card.transcript.end());
            EXPECT_EQ(*next, answer) << "after " << question;
        }
    }
    // The last question is the transcript's last line; no row is ever blank
    // or ends in a blank.
    EXPECT_EQ(card.transcript.back(), questions.back().first);
    for (const std::string& line : card.transcript) {
        EXPECT_FALSE(line.empty() || line.back() == ' ') << "[" << line << "]";
    }
}

// A standing called: the lanes named in the lead (and after it), and whether
// the call is one of the stretch.
struct Standing {
    std::vector<int> named;
    bool inStretch;
};

std::optional<Standing> standingOf(const std::string& line) {
    static const std::regex firstThree(R"(At [a-z ]+: (\d) leads; (\d), [a-z0-9 ]+; (\d), [a-z0-9 ]+\.)");
    static const std::regex leader(R"((?:(?:At|Past|Nearing) [a-z ]+, )?(\d) leads\.)");
    static const std::regex stretch(
        R"((?:Into the stretch, (\d) leads|In the stretch, (\d) takes the lead|(\d) (?:takes the lead|holds on) at the line)[.!])");
    std::smatch match;
    if (std::regex_match(line, match, firstThree)) {
        return Standing{{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])}, false};
    }
    if (std::regex_match(line, match, leader)) return Standing{{std::stoi(match[1])}, false};
    if (std::regex_match(line, match, stretch)) {
        const int lane = match[1].matched ? 1 : match[2].matched ? 2 : 3;
        return Standing{{std::stoi(match[lane])}, true};
    }
    return std::nullopt;
}

// Every call names the horses in the order of a course step at or after the
// step of the call before; the leader is called before the stretch, the
// stretch (the course's last phase, from step 11) once, and the finish is
// the results board.
TEST(TranscriptGame, TheRaceCallFollowsTheCourseAndItsFinishIsTheResultsBoard) {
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
            int leaderCalls = 0, stretchCalls = 0;
            std::smatch match;
            std::vector<int> finishLine;
            for (const std::string& line : card.transcript) {
                if (std::regex_match(line, match, finish)) {
                    finishLine = {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
                    continue;
                }
                const std::optional<Standing> standing = standingOf(line);
                if (!standing) continue;
                ASSERT_TRUE(finishLine.empty()) << "called after the finish: " << line;
                if (standing->inStretch) {
                    step = std::max<std::size_t>(step, 10);
                    stretchCalls += line.starts_with("Into the stretch") ? 1 : 0;
                } else {
                    ASSERT_EQ(stretchCalls, 0) << "a pole called after the stretch: " << line;
                    ++leaderCalls;
                }
                const auto& named = standing->named;
                while (step < steps.size() && !std::equal(named.begin(), named.end(), orderOf(steps[step]).begin())) {
                    ++step;
                }
                ASSERT_LT(step, steps.size()) << "no step places the horses so: " << line;
            }
            EXPECT_GE(leaderCalls, 1);
            EXPECT_EQ(stretchCalls, 1);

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

// What a synthesizer would spell out or read as a symbol: a letter in
// parentheses, a slash between words or digits, a "$" before digits, a "*",
// a run of dashes or equals signs.
bool spelledOut(const std::string& line) {
    static const std::regex symbols(R"(\([A-Za-z]\)|[A-Za-z0-9] */ *[A-Za-z0-9]|\$ *-? *[0-9]|\*|--|==)");
    return std::regex_search(line, symbols);
}

// espeak-ng's phonemes for the lines of a file, without stress marks.
std::string phonemesOf(const std::filesystem::path& file) {
    const std::string command = std::string(HOOFBEAT_ESPEAK_NG) + " -q -x -f '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    pclose(pipe);
    std::erase_if(out, [](char ch) { return ch == '\'' || ch == ','; });
    return out;
}

// "asterisk" and "slash" as espeak-ng says them, wherever they stand.
const std::regex& symbolPhonemes() {
    static const std::regex said(R"(a+st[3@]rIsk|slaS)");
    return said;
}

// Two whole cards between them show both displays, the race card viewed and
// printed (a copy failing), the printed record of bets, every kind of
// question and the winner's circle.
TEST(TranscriptGame, AWholeCardIsReadWithNothingSpelledOut) {
    EXPECT_TRUE(spelledOut("(y/n)") && spelledOut("$3.51") && spelledOut("* x *") && spelledOut("a -- b"));
    const struct {
        const char* keys;
        std::vector<std::string> options;
    } cards[] = {
        {"nc  2\n2\nann\nbob\nv y2\n3\nw\n\n4\n5\np\n\n    2\n6\ns\n\n4\n1\nw\n\n    y  ", {"--date", "12-25-2026"}},
        {"nh  1\n2\nann\nbob\np y n y2\n3\nw\n\n4\n5\np\n\n    y  ", {"--printer-fail", "20"}},
    };
    for (const auto& card : cards) {
        SCOPED_TRACE(card.keys);
        ScratchDir dir;
        dir.addProgramFile();
        const ReadCard read = playRead(dir, card.keys, card.options);
        ASSERT_EQ(read.run.status, 0) << read.run.errors;
        for (const std::string& line : read.transcript) EXPECT_FALSE(spelledOut(line)) << line;

        if (std::string_view(HOOFBEAT_ESPEAK_NG).empty()) continue;
        const std::string heard = phonemesOf(dir.path / "transcript.txt");
        ASSERT_FALSE(heard.empty());
        if (!std::regex_search(heard, symbolPhonemes())) continue;
        // Which lines: each on its own.
        for (const std::string& line : read.transcript) {
            std::ofstream(dir.path / "line.txt") << line << '\n';
            EXPECT_FALSE(std::regex_search(phonemesOf(dir.path / "line.txt"), symbolPhonemes())) << line;
        }
    }
}

// The phonemes looked for are the ones espeak-ng says.
TEST(TranscriptGame, TheSymbolsAreKnownByTheirPhonemes) {
    if (std::string_view(HOOFBEAT_ESPEAK_NG).empty()) GTEST_SKIP() << "espeak-ng is not installed";
    ScratchDir dir;
    for (const char* said : {"a * b", "asterisk", "y/n", "w/p"}) {
        std::ofstream(dir.path / "said.txt") << said << '\n';
        EXPECT_TRUE(std::regex_search(phonemesOf(dir.path / "said.txt"), symbolPhonemes())) << said;
    }
    std::ofstream(dir.path / "said.txt") << "y or n, 3 dollars 51\n";
    EXPECT_FALSE(std::regex_search(phonemesOf(dir.path / "said.txt"), symbolPhonemes()));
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
