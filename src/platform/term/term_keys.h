#pragma once
#include <string>
#include <string_view>

namespace hoofbeat {

// What a terminal's bytes mean to the game.
struct TermKeys {
    std::string keys;   // for the keyboard queue, in order, as the window gives them
    bool quit = false;  // Ctrl-C: the game ends at once
};

// Reads the bytes of typed keys as they come, a sequence perhaps split
// between two reads: UTF-8 text becomes the game's byte keys, Enter (CR, LF
// or the keypad's) 13, Backspace (DEL or BS) 8. Escape sequences of the
// cursor and function keys and every other control byte mean nothing to the
// game and are dropped, as the window drops those keys.
class TermKeyReader {
public:
    TermKeys read(std::string_view bytes);

private:
    enum class State { Text, Escape, ControlSequence, SingleShift };
    void endText(TermKeys& out, bool atEnd);

    State state_ = State::Text;
    bool lastWasCarriageReturn_ = false;
    std::string text_;  // typed text not yet turned into keys
};

}  // namespace hoofbeat
