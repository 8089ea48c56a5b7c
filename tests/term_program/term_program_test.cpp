// hoofbeat-term in a pseudo-terminal: what a player's terminal shows for a
// whole card, against hoofbeat-sim's screens and frames for the same keys
// and time of day, and the terminal as the player had it after every way out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "backends/term/term_display.h"
#include "backends/term/term_picture.h"
#include "host/journal/journal.h"
#include "machine/keyboard_buffer.h"
#include "pty_terminal.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

constexpr int columns = 80;
constexpr int rows = 25;
const std::vector<std::string> sameStart = {"--time", "30000", "--date", "12-24-2026"};
// Up, F1 and F5, as a terminal sends them.
const std::string cursorAndFunctionKeys = "\x1b[A\x1bOP\x1b[15~";
constexpr std::size_t cursorAndFunctionKeyCount = 3;

// A folder that holds the terminal program as a player installs it: the
// program and the file its start-up looks for beside it.
struct TermFolder {
    test::ScratchDir dir;
    std::filesystem::path program = dir.path / "hoofbeat-term";
    TermFolder() {
        std::filesystem::copy_file(HOOFBEAT_TERM, program);
        dir.addProgramFile();
    }
};

std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t code : text) appendUtf8(out, code);
    return out;
}

std::string rowsOf(const test::TerminalScreen& screen) {
    std::string out;
    for (int r = 1; r <= screen.rows; ++r) out += "|" + utf8(screen.rowText(r)) + "|\n";
    return out;
}

// The screen a terminal of the given size shows for the picture, which
// stands in its middle.
test::TerminalScreen screenShowing(const TermPicture& picture, int termColumns, int termRows) {
    test::TerminalScreen screen;
    screen.columns = termColumns;
    screen.rows = termRows;
    screen.cells.assign(static_cast<std::size_t>(termColumns * termRows), U' ');
    const int top = (termRows - picture.rows) / 2;
    const int left = (termColumns - picture.columns) / 2;
    for (int r = 1; r <= picture.rows; ++r)
        for (int c = 1; c <= picture.columns; ++c)
            screen.cells[static_cast<std::size_t>((top + r - 1) * termColumns + left + c - 1)] = picture.at(r, c);
    if (picture.cursor) {
        screen.row = top + (*picture.cursor)[0];
        screen.column = left + (*picture.cursor)[1];
    }
    screen.cursorShown = picture.cursor.has_value();
    return screen;
}

// What the terminal must show at one moment of the run.
struct Expected {
    TermPicture picture;
    std::string keys;      // typed once it shows: the terminal's bytes for the game's keys
    bool required = true;  // the last picture before the graphics screen is left need not be shown
    std::string what;
    std::size_t keyCount = 0;  // how many keys of the game the keys are
};

TermPicture textScreenOf(const test::Json& input) {
    TextScreen text;
    for (int r = 0; r < textRows; ++r) {
        const std::string& row = input["screen"][static_cast<std::size_t>(r)].str();
        for (int c = 0; c < textColumns; ++c) text.cells[r][c] = static_cast<unsigned char>(row[c]);
    }
    text.row = static_cast<int>(input["cursor"][0].number());
    text.column = static_cast<int>(input["cursor"][1].number());
    return textPicture(text, input["kind"].str() == "line", TermCharacters::Unicode);
}

TermPicture framePicture(const std::filesystem::path& pbm, int scale = 1,
                         TermCharacters characters = TermCharacters::Unicode) {
    std::ifstream in(pbm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0;
    in >> magic >> width >> height;
    in.get();
    GraphicsScreen screen = makeGraphicsScreen(width == 720 ? 'h' : 'c');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 8) {
            const auto byte = static_cast<unsigned char>(in.get());
            for (int bit = 0; bit < 8 && x + bit < width; ++bit) setPixel(screen, x + bit, y, (byte >> (7 - bit)) & 1);
        }
    return graphicsPicture(screen, TextScreen{}, scale, characters);
}

// The bytes a terminal sends for a key of the game.
std::string typedAs(unsigned char key) {
    if (key == '\r') return "\r";
    if (key == '\b') return "\x7f";
    std::string out;
    appendUtf8(out, key);  // a Latin-1 key as the terminal's UTF-8
    return out;
}

// Every screen the game waited on and every frame it paused on, in order.
std::vector<Expected> expectedOf(const std::vector<test::Json>& trace, const std::filesystem::path& frames) {
    std::vector<Expected> expected;
    std::string mode = "text";
    int frame = 0;
    auto nextFrame = [&](bool required, const std::string& what) {
        char name[16];
        std::snprintf(name, sizeof name, "%06d.pbm", ++frame);
        expected.push_back({framePicture(frames / name), "", required, what + " frame " + name});
    };
    for (const test::Json& event : trace) {
        const std::string& ev = event["ev"].str();
        if (ev == "pause" && mode != "text") {
            nextFrame(true, "pause");
        } else if (ev == "mode") {
            if (mode != "text") nextFrame(false, "leaving");
            mode = event["mode"].str();
        } else if (ev == "input" && mode == "text") {
            expected.push_back({textScreenOf(event), "", true, "input at t=" + std::to_string(event["t"].number())});
        } else if (ev == "key" && !expected.empty()) {
            expected.back().keys += typedAs(static_cast<unsigned char>(event["key"].str()[0]));
            ++expected.back().keyCount;
        }
    }
    return expected;
}

// hoofbeat-sim's run of the keys from the terminal's start, with a frame
// of every pause on the graphics screen.
test::SimRun simWithFrames(const test::ScratchDir& dir, const std::string& keys) {
    dir.addProgramFile();
    std::vector<std::string> options = sameStart;
    options.insert(options.end(), {"--frames", "frames"});
    return test::runSim(dir.path, keys, options);
}

bool rawModes(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0; }

// Whether the terminal has shown the screen wanted since frame `from`, which
// then moves on to the frame that showed it.
std::function<bool()> showing(test::PtyProgram& term, std::size_t& from, test::TerminalScreen wanted) {
    return [&term, &from, wanted] {
        for (std::size_t i = from; i < term.terminal.frames.size(); ++i) {
            const test::TerminalScreen& frame = term.terminal.frames[i];
            if (frame.cells == wanted.cells && frame.cursorShown == wanted.cursorShown &&
                (!wanted.cursorShown || (frame.row == wanted.row && frame.column == wanted.column))) {
                from = i;
                return true;
            }
        }
        return false;
    };
}

// On either display, the colour adapter's 8x8 cells or the monochrome one's
// 9x14; keys typed as each screen asks for them, or all typed ahead at the
// first question, as many as the keyboard holds.
struct CardRun {
    char display;
    bool typedAhead;
    const char* name;
};

class TermCard : public ::testing::TestWithParam<CardRun> {};

TEST_P(TermCard, ShowsTheSimulatorsScreensAndFramesAndLeavesTheTerminalAsItWas) {
    // One race, one player whose name is typed with a Latin-1 letter and a
    // correction, after a refused capital; the game's keys as a terminal
    // sends them.
    const std::string keys = std::string("Yy") + GetParam().display + "  1\n1\nAn\xE9\bE\nv n2\n3\nw\n\n  y  ";
    test::ScratchDir simDir;
    const test::SimRun sim = simWithFrames(simDir, keys);
    ASSERT_EQ(sim.status, 0) << sim.errors;
    const std::vector<Expected> expected = expectedOf(sim.trace, simDir.path / "frames");
    ASSERT_GT(expected.size(), 60u);

    TermFolder folder;
    std::vector<std::string> options = sameStart;
    options.push_back("--no-sound");
    test::PtyProgram term(folder.program, options, columns, rows);
    const termios before = term.modes();
    ASSERT_FALSE(rawModes(before));

    std::size_t from = 0;  // frames before this one are past
    auto shows = [&](const test::TerminalScreen& wanted) { return showing(term, from, wanted); };
    int shown = 0;
    std::size_t typedAheadTo = 0;  // the screens whose keys were typed ahead end before this one
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const test::TerminalScreen wanted = screenShowing(e.picture, columns, rows);
        if (!term.waitUntil(shows(wanted), e.required ? 40 : 0.5)) {
            if (!e.required) continue;
            FAIL() << e.what << " never shown; wanted:\n"
                   << rowsOf(wanted) << "the terminal shows:\n"
                   << rowsOf(term.terminal.screen);
        }
        ++shown;
        if (i == 0) {
            EXPECT_TRUE(rawModes(term.modes()));
            // Too small a terminal asks for room and shows nothing else; a
            // larger one has the screen in its middle; either way the game
            // waits and then goes on where it was.
            term.resize(60, 20);
            ASSERT_TRUE(term.waitUntil(
                [&] {
                    const test::TerminalScreen& now = term.terminal.screen;
                    for (int r = 3; r <= now.rows; ++r)
                        if (now.rowText(r) != std::u32string(60, U' ')) return false;
                    return utf8(now.rowText(1)) == "HOOFBEAT needs a terminal of 80 x 25 (this one is 60 x 20); " &&
                           utf8(now.rowText(2)) == "please enlarge it." + std::string(42, ' ');
                },
                10))
                << rowsOf(term.terminal.screen);
            from = term.terminal.frames.size();
            term.resize(100, 30);
            ASSERT_TRUE(term.waitUntil(shows(screenShowing(e.picture, 100, 30)), 10)) << rowsOf(term.terminal.screen);
            term.resize(columns, rows);
            ASSERT_TRUE(term.waitUntil(shows(wanted), 10)) << rowsOf(term.terminal.screen);
            // Cursor and function keys are keys without a character: this
            // question takes none of them, and each beeps, as in the window.
            term.type(cursorAndFunctionKeys);
            std::size_t waiting = cursorAndFunctionKeyCount;
            while (GetParam().typedAhead && typedAheadTo < expected.size() &&
                   waiting + expected[typedAheadTo].keyCount <= KeyboardBuffer::capacity) {
                term.type(expected[typedAheadTo].keys);
                waiting += expected[typedAheadTo++].keyCount;
            }
        }
        if (i >= typedAheadTo) term.type(e.keys);
    }
    EXPECT_GT(shown, 60);

    const int status = term.finish(30);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(test::sameLineModes(term.modes(), before));
    EXPECT_FALSE(term.terminal.screen.alternateScreen);
    EXPECT_TRUE(term.terminal.screen.cursorShown);
    EXPECT_TRUE(term.terminal.screen.wraps);
    EXPECT_EQ(term.terminal.unknownSequences, std::vector<std::string>{});
    // Without sound the refused capital Y, and the three keys without a
    // character, beep as the terminal's bell.
    EXPECT_EQ(term.terminal.bells, static_cast<int>(test::eventsOf(sim.trace, "beep").size()) + 3);
    EXPECT_GT(term.terminal.bells, 0);
}

INSTANTIATE_TEST_SUITE_P(TermProgram, TermCard,
                         ::testing::Values(CardRun{'c', false, "ColourKeysAsAsked"},
                                           CardRun{'h', true, "MonochromeKeysTypedAhead"}),
                         [](const ::testing::TestParamInfo<CardRun>& info) { return std::string(info.param.name); });

// A given time of day seeds the terminal's game exactly as it seeds the
// sim's, also where a reading a moment later would reach the next
// millisecond, and in the last moment before midnight: the same horses, odds
// and conditions, every screen alike.
TEST(TermProgram, AGivenTimeOfDayDealsTheSimulatorsCard) {
    // Up to the first bet, past the card's horses and their odds.
    const std::string keys = "nc  1\n1\nann\nv n";
    for (const char* time : {"30000.0009999999", "86399.9999999"}) {
        SCOPED_TRACE(time);
        test::ScratchDir simDir;
        simDir.addProgramFile();
        const std::vector<std::string> start = {"--time", time, "--date", "12-24-2026"};
        std::vector<std::string> simOptions = start;
        simOptions.insert(simOptions.end(), {"--frames", "frames"});
        const test::SimRun sim = test::runSim(simDir.path, keys, simOptions);
        ASSERT_EQ(sim.status, 3) << sim.errors;
        const std::vector<Expected> expected = expectedOf(sim.trace, simDir.path / "frames");
        const std::vector<test::Json> inputs = test::eventsOf(sim.trace, "input");
        ASSERT_TRUE(std::any_of(inputs.begin(), inputs.end(), [](const test::Json& input) {
            return input["screen"][2].str().find("betting") != std::string::npos;
        }));

        TermFolder folder;
        std::vector<std::string> options = start;
        options.push_back("--no-sound");
        test::PtyProgram term(folder.program, options, columns, rows);
        std::size_t from = 0;
        for (const Expected& e : expected) {
            const test::TerminalScreen wanted = screenShowing(e.picture, columns, rows);
            if (!term.waitUntil(showing(term, from, wanted), e.required ? 40 : 0.5)) {
                if (!e.required) continue;
                FAIL() << e.what << " never shown; wanted:\n"
                       << rowsOf(wanted) << "the terminal shows:\n"
                       << rowsOf(term.terminal.screen);
            }
            term.type(e.keys);
        }
        term.type("\x03");
        const int status = term.finish(10);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    }
}

// Text that arrives at once reaches the game whole at a typed answer,
// however much more it is than the keyboard holds: a name of 60 letters
// pasted between the terminal's marks, and three whole bet lines in one
// burst, show on every screen as the sim's keys typed one by one.
TEST(TermProgram, APasteOrABurstAtAnAnswerReachesTheGameWhole) {
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567";
    // Each bet: dollars, horse, kind, each with its Enter. Up to the screen
    // after the bets; the race would take its own time.
    const std::string bets = "2\r3\rw\r5\r7\rp\r2\r4\rs\r";
    const std::string keys = "nc  1\n1\n" + name + "\nv n" + bets;
    test::ScratchDir simDir;
    const test::SimRun sim = simWithFrames(simDir, keys);
    ASSERT_EQ(sim.status, 3) << sim.errors;
    const std::vector<Expected> expected = expectedOf(sim.trace, simDir.path / "frames");
    const auto nameAt =
        static_cast<std::size_t>(std::find_if(expected.begin(), expected.end(),
                                              [](const Expected& e) { return e.keyCount > KeyboardBuffer::capacity; }) -
                                 expected.begin());
    ASSERT_LT(nameAt, expected.size());
    const std::size_t betsFrom = nameAt + 4, betScreens = 9;
    ASSERT_LE(betsFrom + betScreens, expected.size());
    std::string betKeys;
    for (std::size_t i = betsFrom; i < betsFrom + betScreens; ++i) betKeys += expected[i].keys;
    ASSERT_EQ(betKeys, bets);

    TermFolder folder;
    std::vector<std::string> options = sameStart;
    options.push_back("--no-sound");
    test::PtyProgram term(folder.program, options, columns, rows);
    std::size_t from = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const test::TerminalScreen wanted = screenShowing(e.picture, columns, rows);
        if (!term.waitUntil(showing(term, from, wanted), e.required ? 40 : 0.5)) {
            if (!e.required) continue;
            FAIL() << e.what << " never shown; wanted:\n"
                   << rowsOf(wanted) << "the terminal shows:\n"
                   << rowsOf(term.terminal.screen);
        }
        EXPECT_TRUE(term.terminal.screen.bracketedPaste);
        if (i == nameAt) {
            term.type("\x1b[200~" + e.keys + "\x1b[201~");
        } else if (i == betsFrom) {
            term.type(betKeys);
        } else if (i < betsFrom || i >= betsFrom + betScreens) {
            term.type(e.keys);
        }
    }
    term.type("\x03");
    const int status = term.finish(10);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    EXPECT_FALSE(term.terminal.screen.bracketedPaste);
    EXPECT_EQ(term.terminal.unknownSequences, std::vector<std::string>{});
}

std::u32string pictureRow(const TermPicture& picture, int row) {
    return {picture.cells.begin() + (row - 1) * picture.columns, picture.cells.begin() + row * picture.columns};
}

int rowHolding(const TermPicture& picture, const std::u32string& words) {
    for (int row = 1; row <= picture.rows; ++row)
        if (pictureRow(picture, row).find(words) != std::u32string::npos) return row;
    return 0;
}

// The control sequences that set a colour: SGR with a parameter of 30..49 or 90..107.
std::vector<std::string> colourSequences(const std::string& output) {
    std::vector<std::string> found;
    for (std::size_t at = output.find("\x1b["); at != std::string::npos; at = output.find("\x1b[", at + 2)) {
        const std::size_t end = output.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || output[end] != 'm') continue;
        const std::string parameters = output.substr(at + 2, end - at - 2);
        for (std::size_t start = 0; start <= parameters.size();) {
            const std::size_t stop = std::min(parameters.find(';', start), parameters.size());
            const int value = stop > start ? std::stoi(parameters.substr(start, stop - start)) : 0;
            if ((value >= 30 && value <= 49) || (value >= 90 && value <= 107)) found.push_back(parameters);
            start = stop + 1;
        }
    }
    return found;
}

// What a terminal can show: a race at 160x50 with its labels and distance
// line as characters on both displays; with LANG=C nothing but ASCII, the
// title and the race still drawn; a vt100 without a colour. Each run stops
// once the race is on the screen.
struct AnyTerminal {
    const char* name;
    char display;
    int scale;
    std::vector<std::string> settings;
    TermCharacters characters;
    bool colours;
};

class TermKinds : public ::testing::TestWithParam<AnyTerminal> {};

TEST_P(TermKinds, TheTitleAndTheRaceAreDrawnInWhatTheTerminalHas) {
    const AnyTerminal& kind = GetParam();
    // To the start of the first race, which the keys then leave running.
    const std::string keys = std::string("Yy") + kind.display + "  1\n1\nAnn\nv n2\n3\nw\n\n ";
    test::ScratchDir simDir;
    const test::SimRun sim = simWithFrames(simDir, keys);
    ASSERT_EQ(sim.status, 3) << sim.errors;
    // The title's frames come before the first text screen after it; the
    // race is on the graphics screen the second time.
    std::vector<TermPicture> title;
    TermPicture race;
    std::string mode = "text";
    int graphicsScreens = 0;
    int frame = 0;
    // A frame at each pause on the graphics screen and when it is left.
    for (const test::Json& event : sim.trace) {
        const bool leaving = event["ev"].str() == "mode" && mode != "text";
        if ((event["ev"].str() == "pause" && mode != "text") || leaving) {
            char name[16];
            std::snprintf(name, sizeof name, "%06d.pbm", ++frame);
            TermPicture picture = framePicture(simDir.path / "frames" / name, kind.scale, kind.characters);
            if (graphicsScreens == 1) title.push_back(picture);
            if (graphicsScreens == 2 && !leaving) race = picture;
        }
        if (event["ev"].str() == "mode") {
            mode = event["mode"].str();
            if (mode != "text") ++graphicsScreens;
        }
    }
    ASSERT_FALSE(title.empty());
    const int labels = rowHolding(race, U"1/8");
    const int distance = rowHolding(race, U"DISTANCE");
    ASSERT_GT(labels, 0);
    ASSERT_GT(distance, 0);

    TermFolder folder;
    std::vector<std::string> options = sameStart;
    options.push_back("--no-sound");
    test::PtyProgram term(folder.program, options, 80 * kind.scale, 25 * kind.scale, kind.settings);
    const test::TerminalScreen& screen = term.terminal.screen;
    ASSERT_TRUE(term.waitUntil([&] { return rowsOf(screen).find("(y/n)") != std::string::npos; }, 60))
        << rowsOf(screen);
    // In batches that fit the keyboard's 15 keys: to the title, to the
    // racing form's question, then on to the race.
    const auto typeKeys = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) term.type(typedAs(static_cast<unsigned char>(keys[i])));
    };
    std::size_t toTitle = 0;  // the keys the game takes before the title
    for (const test::Json& event : sim.trace) {
        if (event["ev"].str() == "mode" && event["mode"].str() != "text") break;
        if (event["ev"].str() == "key") ++toTitle;
    }
    const std::size_t toForm = keys.find('v');
    typeKeys(0, toTitle);
    ASSERT_TRUE(term.waitUntil(
        [&] {
            return std::any_of(title.begin(), title.end(),
                               [&](const TermPicture& picture) { return picture.cells == screen.cells; });
        },
        60))
        << rowsOf(screen);
    typeKeys(toTitle, toForm);
    ASSERT_TRUE(term.waitUntil([&] { return rowsOf(screen).find("to (v)iew listing") != std::string::npos; }, 60))
        << rowsOf(screen);
    typeKeys(toForm, keys.size());
    ASSERT_TRUE(term.waitUntil(
        [&] {
            return screen.rowText(labels) == pictureRow(race, labels) &&
                   screen.rowText(distance) == pictureRow(race, distance);
        },
        60))
        << rowsOf(screen) << "wanted:\n"
        << utf8(pictureRow(race, labels)) << "\n"
        << utf8(pictureRow(race, distance));
    term.signal(SIGTERM);
    term.finish(10);

    const bool unicode = std::any_of(term.output.begin(), term.output.end(),
                                     [](char ch) { return static_cast<unsigned char>(ch) > 0x7f; });
    EXPECT_EQ(unicode, kind.characters != TermCharacters::Ascii);
    EXPECT_EQ(colourSequences(term.output).empty(), !kind.colours) << colourSequences(term.output).size();
}

INSTANTIATE_TEST_SUITE_P(
    TermProgram, TermKinds,
    ::testing::Values(AnyTerminal{"Colour160x50", 'c', 2, {}, TermCharacters::Unicode, true},
                      AnyTerminal{"Monochrome160x50", 'h', 2, {}, TermCharacters::Unicode, true},
                      AnyTerminal{"AsciiUnderLangC", 'c', 1, {"LC_ALL=", "LANG=C"}, TermCharacters::Ascii, true},
                      AnyTerminal{"Vt100", 'h', 1, {"TERM=vt100"}, TermCharacters::Unicode, false}),
    [](const ::testing::TestParamInfo<AnyTerminal>& info) { return std::string(info.param.name); });

// A terminal the game cannot draw on is refused with the reason, and left
// as it was; the screen reader's plain lines need nothing of it.
TEST(TermProgram, ATerminalThatCannotPlaceItsCursorIsRefusedButReadsPlainLines) {
    const std::pair<const char*, const char*> refused[] = {
        {"TERM=dumb", "hoofbeat-term: a terminal of type \"dumb\" cannot move its cursor or clear its screen\r\n"},
        {"TERM=no-such-terminal",
         "hoofbeat-term: the terminal type \"no-such-terminal\" is not in the terminfo database\r\n"},
        {"TERM=", "hoofbeat-term: TERM is not set, so the kind of terminal is not known\r\n"},
    };
    TermFolder folder;
    for (auto [setting, why] : refused) {
        SCOPED_TRACE(setting);
        test::PtyProgram term(folder.program, {"--no-sound"}, columns, rows, {setting});
        const termios before = term.modes();
        const int status = term.finish(10);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(term.output, why);
        EXPECT_TRUE(test::sameLineModes(term.modes(), before));
    }
    test::PtyProgram reader(folder.program, {"--no-sound", "--reader"}, columns, rows, {"TERM=dumb"});
    ASSERT_TRUE(reader.waitUntil([&] { return reader.output.find("y or n\r\n") != std::string::npos; }, 60))
        << reader.output;
    reader.type("\x03");
    EXPECT_TRUE(WIFEXITED(reader.finish(10)));
}

// With --reader the terminal gets the transcript that hoofbeat-sim writes
// for the same keys, as plain lines: not one control sequence, no byte below
// a blank but the line ends, and the terminal as it was afterwards.
TEST(TermProgram, TheReaderWritesTheTranscriptAsPlainLines) {
    // A refused capital, the start-up questions, a name typed with a correction.
    const std::string keys = "Xnc  1\n2\nanm\bn\nbob\n";
    const std::string lastQuestion = "   PRESS  v  to view listing one race at a time on the screen\n";
    test::ScratchDir simDir;
    simDir.addProgramFile();
    std::vector<std::string> simOptions = sameStart;
    simOptions.insert(simOptions.end(), {"--transcript", "transcript.txt"});
    ASSERT_EQ(test::runSim(simDir.path, keys, simOptions).status, 3);
    std::ifstream in(simDir.path / "transcript.txt", std::ios::binary);
    const std::string transcript{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(transcript.ends_with(lastQuestion)) << transcript;
    ASSERT_NE(transcript.find("(beep)\n"), std::string::npos);

    TermFolder folder;
    std::vector<std::string> options = sameStart;
    options.insert(options.end(), {"--no-sound", "--reader"});
    test::PtyProgram term(folder.program, options, columns, rows);
    const termios before = term.modes();
    // Typed ahead once the game has the terminal, at its first question, and
    // again once it has taken those: never more than the keyboard holds.
    ASSERT_TRUE(term.waitUntil([&] { return term.output.find("y or n\r\n") != std::string::npos; }, 60)) << term.output;
    const std::size_t secondBatch = keys.find('a');
    for (unsigned char key : keys.substr(0, secondBatch)) term.type(typedAs(key));
    ASSERT_TRUE(
        term.waitUntil([&] { return term.output.find("ARE THERE ? (1 to 10) 2\r\n") != std::string::npos; }, 60))
        << term.output;
    for (unsigned char key : keys.substr(secondBatch)) term.type(typedAs(key));
    const std::string lastLine = lastQuestion.substr(0, lastQuestion.size() - 1) + "\r\n";
    ASSERT_TRUE(term.waitUntil([&] { return term.output.ends_with(lastLine); }, 90)) << term.output;
    EXPECT_TRUE(rawModes(term.modes()));
    term.type("\x03");
    const int status = term.finish(10);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);

    EXPECT_EQ(term.output.find('\x1b'), std::string::npos);
    EXPECT_TRUE(std::none_of(term.output.begin(), term.output.end(), [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        return (byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7f;
    }));
    std::string lines = term.output;
    for (std::size_t at; (at = lines.find("\r\n")) != std::string::npos;) lines.replace(at, 2, "\n");
    EXPECT_EQ(lines, transcript);
    EXPECT_EQ(term.terminal.bells, 0);
    EXPECT_TRUE(test::sameLineModes(term.modes(), before));
}

// With --reader the keys still come from the terminal while the transcript
// goes where standard output goes, a file here, or to the --transcript file;
// the terminal gets nothing of it.
TEST(TermProgram, TheReaderFeedsAFileOrTheTranscriptFileWithTheSameLines) {
    const std::string keys = "nc  1\n2\nann\nbob\n";
    const std::string lastQuestion = "   PRESS  v  to view listing one race at a time on the screen\n";
    auto contentOf = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    test::ScratchDir simDir;
    simDir.addProgramFile();
    std::vector<std::string> simOptions = sameStart;
    simOptions.insert(simOptions.end(), {"--transcript", "transcript.txt"});
    ASSERT_EQ(test::runSim(simDir.path, keys, simOptions).status, 3);
    const std::string transcript = contentOf(simDir.path / "transcript.txt");
    ASSERT_TRUE(transcript.ends_with(lastQuestion)) << transcript;

    // Both ways at once, to take the time of one.
    struct Reader {
        TermFolder folder;
        std::filesystem::path out = folder.dir.path / "heard.txt";
        std::unique_ptr<test::PtyProgram> term;
    };
    std::array<Reader, 2> readers;
    for (std::size_t k = 0; k < readers.size(); ++k) {
        Reader& reader = readers[k];
        std::string command = "exec '" + reader.folder.program.string() + "' --no-sound --reader";
        for (const std::string& option : sameStart) command += " " + option;
        command += k == 0 ? " >'" + reader.out.string() + "'" : " --transcript '" + reader.out.string() + "'";
        reader.term =
            std::make_unique<test::PtyProgram>("/bin/sh", std::vector<std::string>{"-c", command}, columns, rows);
    }
    const std::size_t secondBatch = keys.find('a');
    auto typeWhenHeard = [&](const std::string& heard, const std::string& typed) {
        for (Reader& reader : readers) {
            ASSERT_TRUE(
                reader.term->waitUntil([&] { return contentOf(reader.out).find(heard) != std::string::npos; }, 60))
                << contentOf(reader.out);
            for (unsigned char key : typed) reader.term->type(typedAs(key));
        }
    };
    typeWhenHeard("y or n\n", keys.substr(0, secondBatch));
    typeWhenHeard("(1 to 10) 2\n", keys.substr(secondBatch));
    for (Reader& reader : readers) {
        SCOPED_TRACE(reader.out);
        ASSERT_TRUE(reader.term->waitUntil([&] { return contentOf(reader.out).ends_with(lastQuestion); }, 90))
            << contentOf(reader.out);
        reader.term->type("\x03");
        const int status = reader.term->finish(10);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(contentOf(reader.out), transcript);
        EXPECT_EQ(reader.term->output, "");
    }
}

// However the game is ended, the player's terminal gets its modes and its
// screen back.
TEST(TermProgram, EveryWayOutGivesTheTerminalBack) {
    struct Ending {
        const char* what;
        std::function<void(test::PtyProgram&)> end;
        int signal;  // the signal the program ends by; 0 for a plain exit
        bool terminalStays = true;
        int exitStatus = 0;  // of a plain exit
    };
    const Ending endings[] = {
        {"SIGTERM", [](test::PtyProgram& p) { p.signal(SIGTERM); }, SIGTERM},
        {"SIGINT", [](test::PtyProgram& p) { p.signal(SIGINT); }, SIGINT},
        {"SIGQUIT", [](test::PtyProgram& p) { p.signal(SIGQUIT); }, SIGQUIT},
        {"SIGHUP", [](test::PtyProgram& p) { p.signal(SIGHUP); }, SIGHUP},
        {"Ctrl-C", [](test::PtyProgram& p) { p.type("\x03"); }, 0, true, 128 + SIGINT},
        // The terminal itself is then gone, and with it its modes.
        {"the connection dropped", [](test::PtyProgram& p) { p.hangUp(); }, SIGHUP, false},
    };
    TermFolder folder;
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        test::PtyProgram term(folder.program, {"--no-sound"}, columns, rows);
        const termios before = term.modes();
        // The title box of the first screen.
        ASSERT_TRUE(term.waitUntil(
            [&term] {
                return !term.terminal.frames.empty() &&
                       utf8(term.terminal.screen.rowText(1)).find("*****") != std::string::npos;
            },
            10));
        EXPECT_TRUE(rawModes(term.modes()));
        ending.end(term);
        const int status = term.finish(10);
        if (ending.signal == 0) {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), ending.exitStatus);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), ending.signal);
        }
        if (ending.terminalStays) {
            EXPECT_TRUE(test::sameLineModes(term.modes(), before));
            EXPECT_FALSE(term.terminal.screen.alternateScreen);
            EXPECT_TRUE(term.terminal.screen.cursorShown);
            EXPECT_TRUE(term.terminal.screen.wraps);
        }
    }
}

TEST(TermProgram, AFailureIsReportedOnTheTerminalGivenBack) {
    TermFolder folder;
    // A horses file that cannot be used: a folder. The game ends at start-up.
    std::filesystem::create_directories(folder.dir.path / "horses.dat" / "x");
    test::PtyProgram term(folder.program, {"--no-sound"}, columns, rows);
    const termios before = term.modes();
    const int status = term.finish(30);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(term.terminal.alternateScreensEntered, 1);
    EXPECT_TRUE(test::sameLineModes(term.modes(), before));
    EXPECT_FALSE(term.terminal.screen.alternateScreen);
    EXPECT_TRUE(term.terminal.screen.cursorShown);
    EXPECT_EQ(utf8(term.terminal.screen.rowText(1)).rfind("hoofbeat-term: horses.dat: is a folder, not a file", 0), 0u)
        << rowsOf(term.terminal.screen);
}

TEST(TermProgram, WithASoundDeviceTheMusicPlaysThroughIt) {
    TermFolder folder;
    // SDL's disk driver stands in for a sound card: it writes the stream to
    // a file, in real time.
    const std::filesystem::path stream = folder.dir.path / "speaker.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", stream.c_str(), 1);
    test::PtyProgram term(folder.program, {}, columns, rows);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_TRUE(term.waitUntil([&term] { return !term.terminal.frames.empty(); }, 10));
    // The start-up tune plays under the title box for some seconds.
    auto loudestSample = [&stream] {
        std::ifstream in(stream, std::ios::binary);
        float loudest = 0, sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) loudest = std::max(loudest, std::fabs(sample));
        return loudest;
    };
    EXPECT_TRUE(term.waitUntil([&] { return loudestSample() > 0.2f; }, 5));
    EXPECT_NE(utf8(term.terminal.screen.rowText(1)).find("*****"), std::string::npos) << rowsOf(term.terminal.screen);
    // Once the tune has ended and the game waits at its question, the
    // device closes, as the window's does: the stream stops growing.
    std::uintmax_t size = 0;
    auto grew = std::chrono::steady_clock::now();
    EXPECT_TRUE(term.waitUntil(
        [&] {
            const std::uintmax_t now = std::filesystem::file_size(stream);
            if (now != size) grew = std::chrono::steady_clock::now();
            size = now;
            return std::chrono::steady_clock::now() - grew > std::chrono::seconds(1);
        },
        60))
        << rowsOf(term.terminal.screen);
    EXPECT_NE(utf8(term.terminal.screen.rowText(16)).find("CREATE A NEW CHAMPION DATA FILE"), std::string::npos)
        << rowsOf(term.terminal.screen);
    term.signal(SIGTERM);
    EXPECT_TRUE(WIFSIGNALED(term.finish(10)));
    EXPECT_EQ(term.terminal.unknownSequences, std::vector<std::string>{});
}

// A card cut before its last key, resumed in the terminal: the journal's keys
// replay unseen, the terminal opens on the last screen and the player types on.
TEST(TermProgram, AResumedCardOpensWhereItStoodAndEndsAsPlayedThrough) {
    const std::string keys = "nc  1\n1\nann\nv n2\n3\nw\n\n  n ";
    test::ScratchDir straight;
    straight.addProgramFile();
    ASSERT_EQ(test::runSim(straight.path, keys, sameStart).status, 0);
    TermFolder folder;
    ASSERT_EQ(test::runSim(folder.dir.path, keys.substr(0, keys.size() - 1),
                           {"--journal", "journal.hbj", "--time", "30000", "--date", "12-24-2026"})
                  .status,
              3);

    test::PtyProgram term(folder.program, {"--no-sound", "--resume"}, columns, rows);
    const auto lastScreen = [&] {
        for (int r = 1; r <= rows; ++r)
            if (utf8(term.terminal.screen.rowText(r)).find("HIT ANY KEY TO EXIT THE GAME !") != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(term.waitUntil(lastScreen, 40)) << rowsOf(term.terminal.screen);
    term.type(" ");
    const int status = term.finish(30);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* file : {"horses.dat", "players.dat"}) {
        std::ifstream resumed(folder.dir.path / file, std::ios::binary),
            through(straight.path / file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(resumed), {}),
                  std::string(std::istreambuf_iterator<char>(through), {}))
            << file;
    }
    const JournalReading journal = readJournalFile((folder.dir.path / "journal.hbj").string());
    ASSERT_TRUE(journal.journal) << journal.problem;
    EXPECT_TRUE(journal.journal->complete);
    EXPECT_EQ(journal.journal->keys.size(), keys.size());
}

// A new game over an unfinished one asks first, on the normal screen, before
// the game's screen opens: quit changes nothing, a new game keeps the
// unfinished journal (set aside at its first key), resume takes it up.
TEST(TermProgram, AnUnfinishedGameIsNeverPutAsideWithoutThePlayerChoosing) {
    const std::string keys = "nc  1\n1\nann\nv n2\n3\nw\n\n  n ";
    const std::string question = "Resume it (r), start a new game (n) or quit (q)? ";
    const auto showing = [](test::PtyProgram& term, const std::string& text) {
        return [&term, text] {
            for (int r = 1; r <= rows; ++r)
                if (utf8(term.terminal.screen.rowText(r)).find(text) != std::string::npos) return true;
            return false;
        };
    };
    for (const char* answer : {"x\nq\n", "n\n", "r\n"}) {
        SCOPED_TRACE(answer);
        TermFolder folder;
        ASSERT_EQ(test::runSim(folder.dir.path, keys.substr(0, keys.size() - 1),
                               {"--journal", "journal.hbj", "--time", "30000", "--date", "12-24-2026"})
                      .status,
                  3);
        const std::string unfinished = test::fileText(folder.dir.path / "journal.hbj");
        test::PtyProgram term(folder.program, {"--no-sound"}, columns, rows);
        ASSERT_TRUE(term.waitUntil(showing(term, question), 10)) << rowsOf(term.terminal.screen);
        EXPECT_EQ(term.terminal.alternateScreensEntered, 0);
        term.type(answer);
        if (answer[0] == 'x') {
            // Anything but an answer asks again; quitting leaves everything as it was.
            const int status = term.finish(10);
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 0);
            const std::size_t first = term.output.find(question);
            EXPECT_NE(term.output.find(question, first + question.size()), std::string::npos) << term.output;
            EXPECT_EQ(term.terminal.alternateScreensEntered, 0);
            EXPECT_EQ(test::filesIn(folder.dir.path),
                      (std::vector<std::string>{"errors.txt", "hoofbeat", "hoofbeat-term", "horses.dat", "journal.hbj",
                                                "keys.txt", "players.dat", "trace.jsonl"}));
        } else if (answer[0] == 'n') {
            ASSERT_TRUE(term.waitUntil(showing(term, "CREATE A NEW CHAMPION DATA FILE"), 40));
            EXPECT_EQ(test::fileText(folder.dir.path / "journal.hbj"), unfinished);
            term.type("n");
            ASSERT_TRUE(term.waitUntil(showing(term, "WHICH TYPE OF GRAPHICS DISPLAY"), 10));
            EXPECT_EQ(test::fileText(folder.dir.path / "journal.hbj.1"), unfinished);
            term.signal(SIGTERM);
            term.finish(10);
        } else {
            ASSERT_TRUE(term.waitUntil(showing(term, "HIT ANY KEY TO EXIT THE GAME !"), 40));
            term.type(" ");
            const int status = term.finish(30);
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 0);
            const JournalReading journal = readJournalFile((folder.dir.path / "journal.hbj").string());
            ASSERT_TRUE(journal.journal) << journal.problem;
            EXPECT_TRUE(journal.journal->complete);
            EXPECT_EQ(journal.journal->keys.size(), keys.size());
        }
    }
}

// A small disk of its own, mounted over a folder for the test (which needs
// the right to mount, as root has), and taken away however the test ends.
struct SmallDisk {
    std::filesystem::path path;
    bool mounted = false;
    SmallDisk(const std::filesystem::path& at, std::uintmax_t bytes) : path(at) {
        std::filesystem::create_directories(path);
        const std::string command = "mount -t tmpfs -o size=" + std::to_string(bytes / 1024 + 1) + "k tmpfs '" +
                                    path.string() + "' 2>/dev/null";
        mounted = std::system(command.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted) std::system(("umount -l '" + path.string() + "'").c_str());
    }
    // Writes a file until the disk holds no more.
    void fill() const {
        std::ofstream filler(path / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
};

// The disk fills mid-card: the game says then what that means (it goes on,
// but can no longer be resumed after a crash) and marks where its journal
// stopped; after a kill, the resume says that the journal stopped at that
// key because the disk was full, not that a later game came, and changes
// nothing.
TEST(TermProgram, AFullDiskMidCardIsSaidAsItIsThenAndAtTheResume) {
    test::ScratchDir scratch;
    const std::uintmax_t programSize = std::filesystem::file_size(HOOFBEAT_TERM);
    SmallDisk disk(scratch.path / "disk", programSize + 3 * 1024 * 1024);
    if (!disk.mounted) GTEST_SKIP() << "no right to mount a small disk here";
    const std::filesystem::path program = disk.path / "hoofbeat-term";
    std::filesystem::copy_file(HOOFBEAT_TERM, program);
    std::ofstream(disk.path / "hoofbeat") << "";  // the file the start-up looks for
    // A card played before leaves the data files the next one writes over.
    ASSERT_EQ(test::runSim(disk.path, "nc  1\n1\nann\nv n2\n3\nw\n\n  n ", sameStart).status, 0);

    const auto shows = [](test::PtyProgram& term, const std::string& text) {
        return [&term, text] {
            for (int r = 1; r <= rows; ++r)
                if (utf8(term.terminal.screen.rowText(r)).find(text) != std::string::npos) return true;
            return false;
        };
    };
    {
        std::vector<std::string> options = sameStart;
        options.push_back("--no-sound");
        test::PtyProgram term(program, options, columns, rows);
        ASSERT_TRUE(term.waitUntil(shows(term, "DO YOU WANT TO CREATE A NEW CHAMPION DATA FILE"), 40));
        term.type("nc  1\r1\r");
        ASSERT_TRUE(term.waitUntil(shows(term, "ENTER NAME OF PLAYER"), 40)) << rowsOf(term.terminal.screen);
        disk.fill();
        // More keys than the journal's last block of the disk has room for.
        std::string name;
        for (int i = 0; i < 200; ++i) name += "a\x7f";
        term.type("\x1b[200~" + name + "ann\r\x1b[201~");
        ASSERT_TRUE(term.waitUntil(shows(term, "HORSES' NAMES AND BETTING ODDS"), 40)) << rowsOf(term.terminal.screen);
        // The race is run and its results go into the horses file, which
        // the journal no longer sees; then the game is killed.
        const std::string horsesBefore = test::fileText(disk.path / "horses.dat");
        term.type("v n2\r3\rw\r\r  ");
        ASSERT_TRUE(term.waitUntil([&] { return test::fileText(disk.path / "horses.dat") != horsesBefore; }, 120))
            << rowsOf(term.terminal.screen);
        term.signal(SIGKILL);
        term.finish(10);
        const std::string said =
            "hoofbeat-term: journal.hbj: cannot write: No space left on device; the game goes "
            "on without its journal after key ";
        ASSERT_NE(term.output.find(said), std::string::npos) << term.output;
        const JournalReading journal = readJournalFile((disk.path / "journal.hbj").string());
        ASSERT_TRUE(journal.journal) << journal.problem;
        EXPECT_FALSE(journal.lastLineCut);
        ASSERT_TRUE(journal.journal->stopped);
        EXPECT_TRUE(journal.journal->stopped->diskFull);
        EXPECT_EQ(journal.journal->stopped->keys, journal.journal->keys.size());
        EXPECT_GT(journal.journal->keys.size(), 8u);
        const std::size_t at = term.output.find(said) + said.size();
        EXPECT_EQ(term.output.substr(at, term.output.find(',', at) - at), std::to_string(journal.journal->keys.size()));
    }
    std::filesystem::remove(disk.path / "filler");

    const std::vector<std::string> before = test::filesIn(disk.path);
    const std::string horses = test::fileText(disk.path / "horses.dat");
    const std::string journal = test::fileText(disk.path / "journal.hbj");
    test::PtyProgram term(program, {"--no-sound", "--resume"}, columns, rows);
    const int status = term.finish(30);
    ASSERT_TRUE(WIFEXITED(status)) << status << rowsOf(term.terminal.screen);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string keys = std::to_string(readJournal(journal).journal->keys.size());
    EXPECT_NE(term.output.find("hoofbeat-term: cannot resume journal.hbj: its journal stopped at key " + keys +
                               " because the disk was full, and the game went on without it"),
              std::string::npos)
        << term.output;
    EXPECT_EQ(term.output.find("later game"), std::string::npos) << term.output;
    EXPECT_EQ(test::filesIn(disk.path), before);
    EXPECT_EQ(test::fileText(disk.path / "horses.dat"), horses);
    EXPECT_EQ(test::fileText(disk.path / "journal.hbj"), journal);
}

// An unfinished game kept beside a journal whose game ended is asked about
// too, and a new game sets the last journal aside under a number of its
// own, never over a kept one; a kill between the two renames of setting
// aside leaves every game where the next start finds and asks about it.
TEST(TermProgram, EveryUnfinishedGameIsKeptAndAskedAbout) {
    const std::string card = "nc  1\n1\nann\nv n2\n3\nw\n\n  n ";
    const std::vector<std::string> journalled = {"--journal", "journal.hbj", "--time", "30000"};
    TermFolder folder;
    const std::filesystem::path& dir = folder.dir.path;
    // Game A killed mid-card, game B started new over it and played to its end.
    ASSERT_EQ(test::runSim(dir, "nc  1\n1\nann\nv", journalled).status, 3);
    std::filesystem::rename(dir / "journal.hbj", dir / "journal.hbj.1");
    const std::string gameA = test::fileText(dir / "journal.hbj.1");
    ASSERT_EQ(test::runSim(dir, card, journalled).status, 0);
    const std::string gameB = test::fileText(dir / "journal.hbj");

    const auto showing = [](test::PtyProgram& term, const std::string& text) {
        return [&term, text] {
            for (int r = 1; r <= rows; ++r)
                if (utf8(term.terminal.screen.rowText(r)).find(text) != std::string::npos) return true;
            return false;
        };
    };
    const std::string question = "Resume it (r), start a new game (n) or quit (q)? ";
    {
        test::PtyProgram term(folder.program, {"--no-sound"}, columns, rows);
        ASSERT_TRUE(term.waitUntil(showing(term, question), 10)) << rowsOf(term.terminal.screen);
        const std::string first = "The last game did not end; journal.hbj.1 can take it up again where it stopped.";
        EXPECT_EQ(utf8(term.terminal.screen.rowText(1)), first + std::string(columns - first.size(), ' '));
        for (int r = 1; r <= rows; ++r) EXPECT_NE(term.terminal.screen.rowText(r).back(), U'.') << r;
        term.type("n\n");
        ASSERT_TRUE(term.waitUntil(showing(term, "CREATE A NEW CHAMPION DATA FILE"), 40));
        term.type("n");
        ASSERT_TRUE(term.waitUntil(showing(term, "WHICH TYPE OF GRAPHICS DISPLAY"), 10));
        term.signal(SIGTERM);
        term.finish(10);
    }
    EXPECT_EQ(test::fileText(dir / "journal.hbj.1"), gameA);
    EXPECT_EQ(test::fileText(dir / "journal.hbj.2"), gameB);
    const std::string gameC = test::fileText(dir / "journal.hbj");

    // Game D over C, killed between its two renames: after the first C is
    // aside, D's journal not yet in place.
    {
        std::vector<std::string> killed = {"-f",
                                           "-o",
                                           "/dev/null",
                                           "-e",
                                           "trace=rename",
                                           "-e",
                                           "inject=rename:signal=KILL:when=2",
                                           folder.program.string(),
                                           "--no-sound"};
        test::PtyProgram term("/usr/bin/strace", killed, columns, rows, {"HOOFBEAT_START=new"});
        ASSERT_TRUE(term.waitUntil(showing(term, "CREATE A NEW CHAMPION DATA FILE"), 40));
        term.type("y");
        term.finish(20);
    }
    ASSERT_FALSE(std::filesystem::exists(dir / "journal.hbj"));
    ASSERT_TRUE(std::filesystem::exists(dir / "journal.hbj.new"));
    EXPECT_EQ(test::fileText(dir / "journal.hbj.3"), gameC);

    test::PtyProgram term(folder.program, {"--no-sound"}, columns, rows);
    ASSERT_TRUE(term.waitUntil(showing(term, question), 10)) << rowsOf(term.terminal.screen);
    std::string said;
    for (int r = 1; r <= rows; ++r) said += utf8(term.terminal.screen.rowText(r)) + "\n";
    EXPECT_NE(said.find("3 games did not end; their journals are journal.hbj, journal.hbj.3 and"), std::string::npos)
        << said;
    EXPECT_NE(said.find("journal.hbj.1."), std::string::npos) << said;
    term.type("q\n");
    const int status = term.finish(10);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::fileText(dir / "journal.hbj.1"), gameA);
    EXPECT_EQ(test::fileText(dir / "journal.hbj.2"), gameB);
    EXPECT_EQ(test::fileText(dir / "journal.hbj.3"), gameC);
    const JournalReading gameD = readJournalFile((dir / "journal.hbj").string());
    ASSERT_TRUE(gameD.journal) << gameD.problem;
    EXPECT_FALSE(gameD.journal->complete);
}

// A replay of a card cut short stops where its journal does, and says so on
// the terminal given back rather than leaving the player at the shell.
TEST(TermProgram, AReplayOfAnUnfinishedCardSaysWhyItStops) {
    TermFolder folder;
    ASSERT_EQ(test::runSim(folder.dir.path, "n", {"--journal", "cut.hbj", "--time", "30000"}).status, 3);
    test::PtyProgram term(folder.program, {"--no-sound", "--replay", (folder.dir.path / "cut.hbj").string()}, columns,
                          rows);
    const int status = term.finish(60);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_FALSE(term.terminal.screen.alternateScreen);
    const std::string said = "hoofbeat-term: the replay stops here: the journal ends before its game did";
    int shown = 0;
    for (int r = 1; r <= rows; ++r) shown += utf8(term.terminal.screen.rowText(r)).rfind(said, 0) == 0 ? 1 : 0;
    EXPECT_EQ(shown, 1) << rowsOf(term.terminal.screen);
}

// A journal whose keys do not fit its start (its time of day, and so its
// horses, are not the ones the keys were typed at) ends the resumed game,
// saying so under the terminal program's own name.
TEST(TermProgram, AJournalThatDoesNotFitItsStartIsReportedUnderTheProgramsName) {
    TermFolder folder;
    ASSERT_EQ(
        test::runSim(folder.dir.path, "nc  1\n1\nann\nv n", {"--journal", "journal.hbj", "--time", "30000"}).status, 3);
    const std::filesystem::path file = folder.dir.path / "journal.hbj";
    std::string journal;
    {
        std::ifstream in(file, std::ios::binary);
        journal.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t time = journal.find("\ntime 30000\n");
    ASSERT_NE(time, std::string::npos) << journal;
    journal.replace(time, 12, "\ntime 30001\n");
    std::ofstream(file, std::ios::binary) << journal;

    test::PtyProgram term(folder.program, {"--no-sound", "--resume"}, columns, rows);
    const int status = term.finish(60);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(utf8(term.terminal.screen.rowText(1)).rfind("hoofbeat-term: journal.hbj: key ", 0), 0u)
        << rowsOf(term.terminal.screen);
}

struct Refusal {
    std::string options;
    int status;
    std::string firstLine;  // of standard error
};

TEST(TermProgram, BadOptionsOrNoTerminalAreRefusedWithAReason) {
    const Refusal refusals[] = {
        {"--no-sound", 1, "hoofbeat-term: standard input and output must be a terminal"},
        {"--no-sound --reader", 1, "hoofbeat-term: standard input must be a terminal"},
        {"--transcript", 2, "hoofbeat-term: missing value for --transcript"},
        {"--time 86400", 2, "hoofbeat-term: bad --time: 86400"},
        {"--time noon", 2, "hoofbeat-term: bad --time: noon"},
        {"--date 12-32-2026", 2, "hoofbeat-term: bad --date: 12-32-2026"},
        {"--time", 2, "hoofbeat-term: missing value for --time"},
        {"--keys x", 2, "hoofbeat-term: unknown option --keys"},
        {"--replay", 2, "hoofbeat-term: missing value for --replay"},
        {"--resume --replay j.hbj", 2, "hoofbeat-term: one of --resume and --replay"},
        {"--resume --time 5", 2, "hoofbeat-term: --time and --date come from the journal with --resume"},
        {"--resume", 1, "hoofbeat-term: cannot resume journal.hbj: No such file or directory"},
        {"--help --bogus", 2, "hoofbeat-term: unknown option --bogus"},
    };
    TermFolder folder;
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.options);
        const std::string command = "'" + folder.program.string() + "' " + refusal.options +
                                    " </dev/null >/dev/null 2>'" + (folder.dir.path / "errors.txt").string() + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), refusal.status);
        std::ifstream in(folder.dir.path / "errors.txt");
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, refusal.firstLine);
    }
    // Without a sound device it says so first, as the window does, and plays silent.
    const std::string command = "SDL_AUDIODRIVER=no-such-driver '" + folder.program.string() +
                                "' </dev/null >/dev/null 2>'" + (folder.dir.path / "errors.txt").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(test::fileText(folder.dir.path / "errors.txt").rfind("hoofbeat-term: no sound device (", 0), 0u)
        << test::fileText(folder.dir.path / "errors.txt");
}

}  // namespace
}  // namespace hoofbeat

namespace hoofbeat {
namespace {

TEST(TermProgram, SaysAPrinterQueueThatIsNotThereOnceTheTerminalIsTheShellsAgain) {
    TermFolder folder;
    const std::string cupsServer = "CUPS_SERVER=" + (folder.dir.path / "no-cups.sock").string();
    test::PtyProgram term(folder.program, {"--no-sound", "--print-to", "no-such-queue"}, columns, rows, {cupsServer});
    ASSERT_TRUE(term.waitUntil([&] { return term.terminal.screen.alternateScreen; }, 30)) << term.output;
    const std::string message = "hoofbeat-term: printer queue \"no-such-queue\": ";
    EXPECT_EQ(term.output.find(message), std::string::npos);  // not over the game's screen
    term.type("\x03");
    const int status = term.finish(10);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    EXPECT_FALSE(term.terminal.screen.alternateScreen);
    const std::size_t said = term.output.rfind(message);
    ASSERT_NE(said, std::string::npos) << term.output;
    EXPECT_NE(term.output.find("; the printouts are kept in printouts/\r\n", said), std::string::npos);
}

}  // namespace
}  // namespace hoofbeat
