// What a terminal can show, read from the terminfo database that Debian's
// ncurses-base installs, and the characters the locale allows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/term/term_capabilities.h"

namespace hoofbeat {
namespace {

struct Kind {
    const char* term;
    bool colours;
    bool alternateScreen;
    std::string moveTo;  // to row 3, column 10, padding left out
};

bool hasColour(const std::string& sequence) {
    for (const char* colour : {"\x1b[3", "\x1b[4", "\x1b[9", ";3", ";4", ";9"})
        if (sequence.find(colour) != std::string::npos) return true;
    return false;
}

TEST(TermCapabilities, EachTerminalGetsItsOwnSequencesAndOnlyThoseItHas) {
    const Kind kinds[] = {
        {"xterm-256color", true, true, "\x1b[3;10H"}, {"screen-256color", true, true, "\x1b[3;10H"},
        {"linux", true, false, "\x1b[3;10H"},         {"vt100", false, false, "\x1b[3;10H"},
        {"vt52", false, false, "\x1bY\")"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.term);
        std::string error;
        const auto found = termCapabilities(kind.term, TermCharacters::Unicode, error);
        ASSERT_TRUE(found) << error;
        EXPECT_EQ(found->moveTo(3, 10), kind.moveTo);
        EXPECT_FALSE(found->clearAll.empty());
        // Colours are set where the terminal has them: light grey on black
        // for text, white for graphics; otherwise only the plain attributes.
        EXPECT_EQ(hasColour(found->textInk), kind.colours) << found->textInk;
        EXPECT_EQ(hasColour(found->graphicsInk), kind.colours) << found->graphicsInk;
        EXPECT_EQ(found->enter.find("\x1b[?1049h") != std::string::npos, kind.alternateScreen);
        EXPECT_EQ(found->leave.find("\x1b[?1049l") != std::string::npos, kind.alternateScreen);
        // None of these says it has synchronized updates.
        EXPECT_EQ(found->beginUpdate, "");
        EXPECT_EQ(found->endUpdate, "");
        EXPECT_EQ(found->leave.find('$'), std::string::npos);
    }
}

TEST(TermCapabilities, ATerminalThatCannotPlaceItsCursorOrIsUnknownIsRefused) {
    const std::pair<const char*, const char*> refused[] = {
        {"dumb", "a terminal of type \"dumb\" cannot move its cursor or clear its screen"},
        {"no-such-terminal", "the terminal type \"no-such-terminal\" is not in the terminfo database"},
        {"", "TERM is not set, so the kind of terminal is not known"},
    };
    for (auto [term, why] : refused) {
        std::string error;
        EXPECT_FALSE(termCapabilities(term, TermCharacters::Unicode, error));
        EXPECT_EQ(error, why);
    }
}

TEST(TermCapabilities, BrailleOnlyInUtf8AndNotOnALinuxConsole) {
    EXPECT_EQ(termCharacters("xterm-256color", true), TermCharacters::Unicode);
    EXPECT_EQ(termCharacters("linux", true), TermCharacters::Blocks);
    EXPECT_EQ(termCharacters("linux-16color", true), TermCharacters::Blocks);
    EXPECT_EQ(termCharacters("linux", false), TermCharacters::Ascii);
    EXPECT_EQ(termCharacters("xterm-256color", false), TermCharacters::Ascii);
}

// The locale as the environment names it, installed or not.
TEST(TermCapabilities, TheLocaleSaysWhetherTheTerminalTakesUtf8) {
    const std::pair<const char*, bool> cases[] = {
        {"C.UTF-8", true},         {"C", false},
        {"POSIX", false},          {"xx_YY.UTF-8", true},
        {"xx_YY.utf8@euro", true}, {"xx_YY.ISO-8859-1", false},
        {"xx_YY", false},
    };
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    for (auto [name, utf8] : cases) {
        setenv("LANG", name, 1);
        EXPECT_EQ(localeIsUtf8(), utf8) << name;
    }
    setenv("LC_CTYPE", "C", 1);
    EXPECT_FALSE(localeIsUtf8());
    unsetenv("LC_CTYPE");
    unsetenv("LANG");
}

}  // namespace
}  // namespace hoofbeat
