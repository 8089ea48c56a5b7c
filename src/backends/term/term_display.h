#pragma once
#include <optional>
#include <string>

#include "backends/term/term_picture.h"

namespace hoofbeat {

// The bytes that take a terminal from the picture it shows to the next one:
// plain ANSI control sequences, only the changed stretch of each changed
// row, each frame one synchronized update. The picture stands in the middle
// of a larger terminal; a smaller one gets a line asking for more room.
class TermDisplay {
public:
    TermDisplay(int columns, int rows) : columns_(columns), rows_(rows) {}

    // The terminal's new size: the next frame redraws it all.
    void resize(int columns, int rows);
    bool fits(const TermPicture& picture) const { return picture.columns <= columns_ && picture.rows <= rows_; }

    // Nothing when the terminal already shows the picture.
    std::string draw(const TermPicture& picture);

private:
    std::string tooSmall(const TermPicture& picture);

    int columns_;
    int rows_;
    std::optional<TermPicture> shown_;
    bool tooSmallShown_ = false;
};

// Entering and leaving the game's use of the terminal: the alternate screen,
// no line wrap, the cursor hidden; and all of it back as it was.
inline constexpr const char* enterGameScreen = "\x1b[?1049h\x1b[?7l\x1b[?25l";
inline constexpr const char* leaveGameScreen = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

void appendUtf8(std::string& out, char32_t code);

}  // namespace hoofbeat
