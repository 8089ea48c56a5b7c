#pragma once
#include <optional>
#include <string>

namespace hoofbeat {

// The characters a terminal can show: all of Unicode with braille; the
// PC's characters but no braille, as a Linux console's font; or plain ASCII,
// where the locale's character set is not UTF-8.
enum class TermCharacters { Unicode, Blocks, Ascii };

// What a terminal understands, as the bytes the game sends it for each
// thing; empty where the terminal has no such thing.
struct TermCapabilities {
    TermCharacters characters = TermCharacters::Unicode;
    std::string cursorAddress;  // a terminfo string taking row and column, from 0
    std::string clearAll;
    std::string textInk;      // light grey on black, as a PC's text, or plain
    std::string graphicsInk;  // white on black, as its graphics, or plain
    std::string showCursor;
    std::string hideCursor;
    std::string beginUpdate;  // a synchronized update: the frame shows at once
    std::string endUpdate;
    // A line in the window's title, outside the game's screen; empty when
    // the terminal has no title it says how to set.
    std::string titleBegin;
    std::string titleEnd;
    // Into the game's use of the terminal (the alternate screen, no line
    // wrap, no cursor), and back as it was.
    std::string enter;
    std::string leave;

    // Moving the cursor to a 1-based row and column.
    std::string moveTo(int row, int column) const;
};

// The capabilities of the terminal of that terminfo name; nothing, and why,
// when terminfo does not know it or it cannot place the cursor.
std::optional<TermCapabilities> termCapabilities(const std::string& termName, TermCharacters characters,
                                                 std::string& error);

// Whether the program's locale, from the environment, writes text in UTF-8.
bool localeIsUtf8();

// The characters for a terminal of that name under a locale in UTF-8 or not.
TermCharacters termCharacters(const std::string& termName, bool utf8);

}  // namespace hoofbeat
