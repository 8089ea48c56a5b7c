#pragma once
#include <cstddef>
#include <deque>
#include <string_view>

namespace hoofbeat {

// The PC keyboard's buffer of keys typed ahead: at most 15 wait, in order. A
// key typed while it is full is not kept, so that a key held down answers no
// more than 15 questions and the next key pressed counts soon after. Text
// that arrives at once (a paste, an input method's word) came on the PC at
// the pace the game took it, so it is kept whole.
class KeyboardBuffer {
public:
    static constexpr std::size_t capacity = 15;

    // Each key in order, as far as there is room; the rest are lost.
    void push(std::string_view keys);
    // Every key in order, after those waiting, however many wait.
    void pushText(std::string_view keys);
    bool empty() const { return keys_.empty(); }
    // The oldest key; the buffer is not empty.
    unsigned char pop();

private:
    std::deque<unsigned char> keys_;
};

}  // namespace hoofbeat
