#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace hoofbeat {

// The PC keyboard's buffer of keys typed ahead: at most 15 wait, in order. A
// key typed while it is full is not kept, so that a key held down answers no
// more than 15 questions and the next key pressed counts soon after.
class KeyboardBuffer {
public:
    static constexpr std::size_t capacity = 15;

    // Each key in order, as far as there is room; the rest are lost.
    void push(std::string_view keys);
    bool empty() const { return count_ == 0; }
    // The oldest key; the buffer is not empty.
    unsigned char pop();

private:
    std::array<unsigned char, capacity> keys_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace hoofbeat
