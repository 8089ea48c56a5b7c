#pragma once
#include <string>
#include <string_view>

namespace hoofbeat {

// What a terminal's bytes mean to the game.
struct TermKeys {
    std::string keys;     // for the keyboard queue, in order, as the window gives them
    bool quit = false;    // Ctrl-C: the game ends at once, as if interrupted
    bool pasted = false;  // some came as a bracketed paste: text, to be kept whole
};

// Reads the bytes of typed keys as they come, a sequence perhaps split
// between two reads: UTF-8 text becomes the game's byte keys, Enter (CR, LF
// or the keypad's) 13, Backspace (DEL or BS) 8, Tab, Escape and Ctrl with a
// letter their control characters, and the cursor, editing and function
// keys a key without a character, as the window gives them. Between a
// bracketed paste's marks every byte is text, Ctrl-C included.
class TermKeyReader {
public:
    TermKeys read(std::string_view bytes);
    // An escape byte that nothing has followed: Escape alone, or a key's
    // sequence still to come. endEscape() takes it as Escape.
    bool escapePending() const { return state_ == State::Escape; }
    TermKeys endEscape();

private:
    enum class State { Text, Escape, ControlSequence, SingleShift };
    void endText(TermKeys& out, bool atEnd);

    State state_ = State::Text;
    bool lastWasCarriageReturn_ = false;
    bool pasting_ = false;
    std::string sequence_;  // the parameters of a control sequence begun
    std::string text_;      // typed text not yet turned into keys
};

}  // namespace hoofbeat
