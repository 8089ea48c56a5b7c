/*
 * Runs the game in the simulator on scripted keys and checks the trace it leaves. Each test gives
 * runSim a scratch directory, a string of keys and sometimes options, then picks events by kind
 * out of the trace or looks at the exit status and error text. Expected screens start as maps from
 * row number to text, are merged with plus and become full 25 by 80 screens in screenWith, so they
 * can be compared whole with what screenOf reads from an input event. The help test starts the
 * program through the shell instead, to see its standard output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

using Screen = std::vector<std::string>;

// The text must be at most 80 characters long: the subtraction is unsigned, so a longer one would
// ask for a huge string and throw.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// A text screen with the given rows and blanks elsewhere.
Screen screenWith(const std::map<int, std::string>& rows) {
    Screen screen(25, std::string(80, ' '));
    // Rows count from 1, so row 16 fills screen[15]. The index is not checked, and a row outside 1
    // to 25 would write past the screen.
    for (const auto& [row, text] : rows) screen[static_cast<std::size_t>(row - 1)] = padded(text);
    return screen;
}

// Rows are taken as they come, without padding, so a traced row that is not 80 characters wide
// fails the comparison.
Screen screenOf(const Json& event) {
    Screen screen;
    for (const Json& row : event["screen"].array()) screen.push_back(row.str());
    return screen;
}

const std::string border = "    " + std::string(67, '*');
// 4 + 1 + 65 + 1 = 71 characters, the same as the border's 4 + 67, so the right edges line up.
const std::string side = "    *" + std::string(65, ' ') + "*";

std::map<int, std::string> titleBox() {
    return {{1, border}, {2, "    "}, {3, side}, {4, side}, {5, side}, {6, border}};
}

// The first map is a copy, so a base such as welcome can be used again. A row in both maps takes
// its text from the second.
std::map<int, std::string> plus(std::map<int, std::string> rows, const std::map<int, std::string>& more) {
    for (const auto& [row, text] : more) rows[row] = text;
    return rows;
}

// Splits a random tune into its tokens: a note letter, or o/l with its number.
int tokenCount(const std::string& tune) {
    int count = 0;
    // Each pass takes one whole token, so the count goes up once per pass while the body moves i.
    // "o3l4cl8e" gives o3, l4, c, l8, e: 5.
    for (std::size_t i = 0; i < tune.size(); ++count) {
        if (tune[i] == 'o' || tune[i] == 'l') {
            ++i;
            while (i < tune.size() && std::isdigit(static_cast<unsigned char>(tune[i]))) ++i;
        } else {
            // Whatever is not an o or l counts as a token by itself, even a blank, so callers must
            // cut off leading blanks first.
            ++i;
        }
    }
    return count;
}

class StartUp : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so no test sees files left by another.
    ScratchDir dir;
};

TEST_F(StartUp, ShowsEveryScreenInPlaceAndPlaysTheOpeningTuneBeforeTheQuestions) {
    dir.addProgramFile();
    // One key for each input checked below: Y is refused and n accepted, C is refused and c
    // accepted, and two blanks pass the two screens that wait for any key.
    SimRun run = runSim(dir.path, "YnCc  ", {"--time", "3600"});
    ASSERT_FALSE(run.trace.empty());

    auto plays = eventsOf(run.trace, "play");
    // This must stop the test, since plays[2] is read below.
    ASSERT_GE(plays.size(), 3u);
    EXPECT_EQ(plays[0]["music"].str(), "mb t180 l8");
    const std::string tune = plays[1]["music"].str();
    ASSERT_EQ(tune[0], ' ');
    EXPECT_EQ(tokenCount(tune.substr(1)), 112);
    EXPECT_EQ(plays[2]["music"].str(), "mb t160 o3l4cl8el4gl8el2g p4p8l4o4c");

    // Adding up the note lengths of the first two plays gives the moment the opening tune ends,
    // counted from a start at 0.
    double tuneEnd = 0;
    for (int i = 0; i < 2; ++i) {
        for (const Json& note : plays[static_cast<std::size_t>(i)]["notes"].array()) tuneEnd += note[2].number();
    }

    auto inputs = eventsOf(run.trace, "input");
    ASSERT_GE(inputs.size(), 6u);
    const std::string championQuestion = "      DO YOU WANT TO CREATE A NEW CHAMPION DATA FILE ?  (y/n)";
    EXPECT_EQ(screenOf(inputs[0]), screenWith(plus(titleBox(), {{16, championQuestion}})));
    // The first question may not come before the tune is over; the small allowance absorbs
    // rounding in the sum.
    EXPECT_GE(inputs[0]["t"].number(), tuneEnd - 1e-3);
    EXPECT_LT(plays[1]["t"].number(), tuneEnd - 5);  // the title box stood while the tune played

    // "Y" beeps and the question is read again, not repeated.
    EXPECT_EQ(screenOf(inputs[1]), screenOf(inputs[0]));
    const auto displayQuestion =
        plus(titleBox(), {{16, "        WHICH TYPE OF GRAPHICS DISPLAY DO YOU HAVE ?   (c or h)"},
                          {18, "              (c) = cga, ega, zenith or all-purpose "},
                          {20, "              (h) = hercules or hercules clone"}});
    EXPECT_EQ(screenOf(inputs[2]), screenWith(displayQuestion));
    EXPECT_EQ(screenOf(inputs[3]), screenWith(displayQuestion));
    // One beep for each refused capital, Y and C.
    EXPECT_EQ(eventsOf(run.trace, "beep").size(), 2u);

    const auto welcome = plus(titleBox(), {{12, "                E N J O Y    T H E    G A M E   ! "}});
    EXPECT_EQ(screenOf(inputs[4]), screenWith(plus(welcome, {{17, "                HIT ANY KEY TO CONTINUE !"}})));
    // Built from welcome again, not from the screen before, so the old row 17 must be gone and the
    // key prompt must stand in row 22.
    EXPECT_EQ(
        screenOf(inputs[5]),
        screenWith(plus(welcome, {{17, "    The MUSIC YOU HEARD at the start of this program was randomly CREATED"},
                                  {18, "    BY YOUR COMPUTER, and will be DIFFERENT EACH TIME you load up the game."},
                                  {22, "                HIT ANY KEY TO CONTINUE !"}})));

    // After the last key: the closing lines, a 3-second pause, the jingle, then the title graphics.
    auto modes = eventsOf(run.trace, "mode");
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes[0]["mode"].str(), "c");
    // The allowance lets the mode change carry the same time as the start of the jingle.
    EXPECT_GT(modes[0]["t"].number(), plays[2]["t"].number() - 1e-9);
}

TEST_F(StartUp, TwoRunsAtDifferentTimesPlayDifferentOpeningTunes) {
    dir.addProgramFile();
    SimRun first = runSim(dir.path, "", {"--time", "3600"});
    SimRun second = runSim(dir.path, "", {"--time", "3600.5"});
    SimRun again = runSim(dir.path, "", {"--time", "3600"});
    // at() throws if there are fewer than two plays, where [] would read past the end.
    std::string tune1 = eventsOf(first.trace, "play").at(1)["music"].str();
    EXPECT_NE(tune1, eventsOf(second.trace, "play").at(1)["music"].str());
    EXPECT_EQ(tune1, eventsOf(again.trace, "play").at(1)["music"].str());
    EXPECT_EQ(first.status, 3);  // it waits at the first question and no key is left
}

TEST_F(StartUp, AsksForThePathUntilTheProgramFileIsFound) {
    std::filesystem::create_directories(dir.path / "games");
    std::ofstream(dir.path / "games" / "hoofbeat") << "program\n";
    // The program file is only in games, so the first search fails. The three lines typed are a
    // missing directory, an empty answer and the right one, each read at its own prompt.
    SimRun run = runSim(dir.path, "nowhere\n\ngames\n");
    auto inputs = eventsOf(run.trace, "input");
    ASSERT_GE(inputs.size(), 4u);
    const std::string column8(7, ' ');
    const std::map<int, std::string> prompt = {{3, column8 + "           UNABLE TO LOCATE GAME !"},
                                               {4, column8 + "          ENTER PATH TO GAME FILES."},
                                               {6, column8 + "example  ---     c:\\games"},
                                               {8, column8 + "PATH TO FILES -----  "}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(inputs[static_cast<std::size_t>(i)]["kind"].str(), "line");
        // The same screen is expected all three times, so an earlier answer must not stay visible
        // after the prompt.
        EXPECT_EQ(screenOf(inputs[static_cast<std::size_t>(i)]), screenWith(prompt)) << i;
        // 7 blanks and the 21 characters of the last prompt line fill columns 1 to 28, so typing
        // starts in column 29.
        EXPECT_EQ(inputs[static_cast<std::size_t>(i)]["cursor"][1].number(), 29);
    }
    // Found: the title box and the champion question follow.
    EXPECT_EQ(inputs[3]["kind"].str(), "key");
    EXPECT_EQ(inputs[3]["screen"][0].str(), padded(border));
}

TEST(SimOptions, TheTimeOfDayIsAPlainDecimalNumber) {
    ScratchDir dir;
    dir.addProgramFile();
    // Both ends of the day are covered: 0 is accepted, and so is the last millisecond before
    // 86400.
    for (const char* time : {"0", "16", "16.5", "86399.999"}) {
        const SimRun run = runSim(dir.path, "", {"--time", time});
        EXPECT_EQ(run.status, 3) << time;  // started, then waited for a key
    }
}

TEST(SimOptions, BadOptionsExitWithStatus2) {
    ScratchDir dir;
    // The numeric cases are forms that a lenient parser such as strtod would take at least in
    // part. 86400 is one second past the last valid time, the date has its year first, and the
    // last case lacks a value.
    for (std::vector<std::string> options : {std::vector<std::string>{"--bogus", "1"},
                                             {"--time", "x"},
                                             {"--time", "0x10"},  // the harness's numbers are plain decimals
                                             {"--time", " 16"},
                                             {"--time", "0x1p4"},
                                             {"--time", "1e3"},
                                             {"--time", "+16"},
                                             {"--time", "16."},
                                             {"--time", "inf"},
                                             {"--time", "86400"},
                                             {"--date", "2000-01-01"},
                                             {"--printer-fail", "0"},
                                             {"--printer-fail", "1,,2"},
                                             {"--time"}}) {
        SimRun run = runSim(dir.path, "", options);
        EXPECT_EQ(run.status, 2) << options[0] << " " << (options.size() > 1 ? options[1] : "");
        EXPECT_NE(run.errors.find("usage: hoofbeat-sim"), std::string::npos);
    }
    // An unknown option is named as one, wherever it stands.
    for (std::vector<std::string> options : {std::vector<std::string>{"--bogus"}, {"--keys", "-", "--bogus"}}) {
        SimRun run = runSim(dir.path, "", options);
        EXPECT_EQ(run.status, 2);
        // rfind with position 0 gives 0 only when the text begins with the message, so nothing may
        // be printed before it.
        EXPECT_EQ(run.errors.rfind("hoofbeat-sim: unknown option --bogus\n", 0), 0u) << run.errors;
    }
}

TEST(SimOptions, HelpShowsTheUsageAndEndsWithoutPlaying) {
    ScratchDir dir;
    // Changing directory first puts both output files, and anything the program might write, into
    // the scratch directory.
    const std::string command =
        "cd '" + dir.path.string() + "' && '" + HOOFBEAT_SIM + "' --help --keys --bogus > help.txt 2> errors.txt";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, and WEXITSTATUS means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(fileText(dir.path / "help.txt").rfind("usage: hoofbeat-sim [--time S] [--date MM-DD-YYYY]", 0), 0u);
    EXPECT_EQ(fileText(dir.path / "errors.txt"), "");
    // Only the two redirected files may exist, which shows that the run wrote none of its own.
    EXPECT_EQ(filesIn(dir.path), (std::vector<std::string>{"errors.txt", "help.txt"}));
}

}  // namespace
}  // namespace hoofbeat::test
