#include "backends/term/term_capabilities.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

// Last: terminfo's header defines a macro for every capability's long name.
#include <term.h>

namespace hoofbeat {

namespace {

constexpr int lightGrey = 7;
constexpr int black = 0;
constexpr int white = 15;  // of sixteen colours; with eight, bold light grey

// Padding ("$<5>") spaces out the bytes for terminals of a few hundred baud;
// it is not meant to be sent as it stands, and no terminal of today needs it.
std::string withoutPadding(const char* text) {
    std::string out;
    for (const char* at = text; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '<') {
            if (const char* close = std::strchr(at, '>')) {
                at = close;
                continue;
            }
        }
        out += *at;
    }
    return out;
}

// The terminal's string of that name; empty when it has none.
std::string stringCapability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return withoutPadding(value);
}

std::string withParameters(const std::string& format, int first, int second = 0) {
    if (format.empty()) return {};
    const char* out = tiparm(format.c_str(), first, second);
    return out != nullptr ? out : "";
}

bool namesUtf8(const char* name) {
    std::string lower;
    for (const char* at = name; *at != '\0'; ++at)
        if (*at != '-' && *at != '_') lower += static_cast<char>(*at | 0x20);
    return lower == "utf8";
}

TermCapabilities readCapabilities(TermCharacters characters) {
    TermCapabilities found;
    found.characters = characters;
    found.cursorAddress = stringCapability("cup");
    found.clearAll = stringCapability("clear");
    found.showCursor = stringCapability("cnorm");
    found.hideCursor = stringCapability("civis");
    // The tmux-style extension; terminfo holds it for the terminals that have it.
    const std::string sync = stringCapability("Sync");
    found.beginUpdate = withParameters(sync, 1);
    found.endUpdate = withParameters(sync, 2);

    const std::string plain = stringCapability("sgr0");
    const std::string foreground = stringCapability("setaf");
    const std::string background = stringCapability("setab");
    found.textInk = plain;
    found.graphicsInk = plain;
    const int colours = tigetnum("colors");
    if (colours >= 8 && !foreground.empty() && !background.empty()) {
        const std::string onBlack = withParameters(background, black);
        found.textInk += withParameters(foreground, lightGrey) + onBlack;
        found.graphicsInk += colours >= 16 ? withParameters(foreground, white)
                                           : stringCapability("bold") + withParameters(foreground, lightGrey);
        found.graphicsInk += onBlack;
    }

    // The window's title: a status line, or xterm's title (the XT extension).
    if (tigetflag("hs") > 0 && !stringCapability("tsl").empty()) {
        found.titleBegin = stringCapability("tsl");
        found.titleEnd = stringCapability("fsl");
    } else if (tigetflag("XT") > 0) {
        found.titleBegin = "\033]2;";
        found.titleEnd = "\007";
    }

    const std::string alternateScreen = stringCapability("smcup");
    const std::string mainScreen = stringCapability("rmcup");
    // A paste comes between marks (the extension's BE and BD switch them on
    // and off), so that the game takes it whole, as text.
    found.enter = alternateScreen + stringCapability("rmam") + found.hideCursor + stringCapability("BE");
    // Without an alternate screen the game's picture is cleared away instead.
    found.leave = stringCapability("BD") + plain + found.showCursor + stringCapability("smam") +
                  (mainScreen.empty() ? found.clearAll : mainScreen);
    return found;
}

}  // namespace

std::string TermCapabilities::moveTo(int row, int column) const {
    return withParameters(cursorAddress, row - 1, column - 1);
}

std::optional<TermCapabilities> termCapabilities(const std::string& termName, TermCharacters characters,
                                                 std::string& error) {
    if (termName.empty()) {
        error = "TERM is not set, so the kind of terminal is not known";
        return std::nullopt;
    }
    int status = 0;
    if (setupterm(termName.c_str(), STDOUT_FILENO, &status) != 0) {  // 0 is curses' OK
        error = status < 0 ? "the terminfo database cannot be found"
                           : "the terminal type \"" + termName + "\" is not in the terminfo database";
        return std::nullopt;
    }
    TermCapabilities found = readCapabilities(characters);
    del_curterm(cur_term);
    if (found.cursorAddress.empty() || found.clearAll.empty()) {
        error = "a terminal of type \"" + termName + "\" cannot move its cursor or clear its screen";
        return std::nullopt;
    }
    return found;
}

bool localeIsUtf8() {
    // The program's own locale stays "C", so that nothing else depends on it.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const bool utf8 = namesUtf8(nl_langinfo(CODESET));
        std::setlocale(LC_CTYPE, previous.c_str());
        return utf8;
    }
    // A locale named but not installed: its name still says what the
    // terminal was set up for.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name == nullptr || *name == '\0') continue;
        const char* dot = std::strchr(name, '.');
        if (dot == nullptr) return false;
        std::string codeset(dot + 1);
        codeset = codeset.substr(0, codeset.find('@'));
        return namesUtf8(codeset.c_str());
    }
    return false;
}

TermCharacters termCharacters(const std::string& termName, bool utf8) {
    if (!utf8) return TermCharacters::Ascii;
    // A Linux console's font has the PC's characters but no braille.
    return termName.rfind("linux", 0) == 0 ? TermCharacters::Blocks : TermCharacters::Unicode;
}

}  // namespace hoofbeat
