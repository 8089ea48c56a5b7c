/*
 * Keeps keys in a ring: push writes at first_ plus count_ and pop advances first_, both wrapping
 * at capacity.
 */
#include "machine/keyboard_buffer.h"

namespace hoofbeat {

void KeyboardBuffer::push(std::string_view keys) {
    for (char key : keys) {
        if (count_ == capacity) return;
        // With first_ 13 and count_ 4 the key lands in slot 2.
        keys_[(first_ + count_) % capacity] = static_cast<unsigned char>(key);
        ++count_;
    }
}

unsigned char KeyboardBuffer::pop() {
    const unsigned char key = keys_[first_];
    first_ = (first_ + 1) % capacity;
    --count_;
    return key;
}

}  // namespace hoofbeat
