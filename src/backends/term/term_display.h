#pragma once
#include <optional>
#include <string>
#include <utility>

#include "backends/term/term_capabilities.h"
#include "backends/term/term_picture.h"

namespace hoofbeat {

// The bytes that take a terminal from the picture it shows to the next one:
// the terminal's own control sequences, only the changed stretch of each
// changed row, each frame one synchronized update where the terminal has
// them. The picture stands in the middle of a larger terminal; a smaller one
// gets a line asking for more room.
class TermDisplay {
public:
    TermDisplay(int columns, int rows, TermCapabilities terminal)
        : columns_(columns), rows_(rows), terminal_(std::move(terminal)) {}

    // The terminal's new size: the next frame redraws it all.
    void resize(int columns, int rows);
    bool fits(const TermPicture& picture) const { return picture.columns <= columns_ && picture.rows <= rows_; }

    // Nothing when the terminal already shows the picture.
    std::string draw(const TermPicture& picture);

private:
    std::string tooSmall(const TermPicture& picture);

    int columns_;
    int rows_;
    TermCapabilities terminal_;
    std::optional<TermPicture> shown_;
    bool tooSmallShown_ = false;
};

void appendUtf8(std::string& out, char32_t code);

}  // namespace hoofbeat
