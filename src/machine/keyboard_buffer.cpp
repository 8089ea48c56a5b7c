/*
 * Queues keys first in, first out; pasted keys count towards push's limit too, so after a 20-key
 * paste push adds nothing until six are popped.
 */
#include "machine/keyboard_buffer.h"

namespace hoofbeat {

void KeyboardBuffer::push(std::string_view keys) {
    for (char key : keys) {
        if (keys_.size() >= capacity) return;
        keys_.push_back(static_cast<unsigned char>(key));
    }
}

void KeyboardBuffer::pushText(std::string_view keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

unsigned char KeyboardBuffer::pop() {
    const unsigned char key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace hoofbeat
