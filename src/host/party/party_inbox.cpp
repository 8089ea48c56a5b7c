/*
 * Holds the waiting keys and the latest notice under one mutex: a push stores its text and then
 * calls wake, while a take hands the text out and leaves it empty.
 */
#include "host/party/party_inbox.h"

#include <utility>

namespace hoofbeat {

void PartyInbox::setWake(std::function<void()> wake) {
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void PartyInbox::pushKeys(std::string_view keys) {
    {
        const std::lock_guard lock(mutex_);
        keys_ += keys;
    }
    wake();
}

void PartyInbox::pushNotice(std::string notice) {
    {
        const std::lock_guard lock(mutex_);
        notice_ = std::move(notice);
    }
    wake();
}

std::string PartyInbox::takeKeys() {
    const std::lock_guard lock(mutex_);
    return std::exchange(keys_, {});
}

std::string PartyInbox::takeNotice() {
    const std::lock_guard lock(mutex_);
    return std::exchange(notice_, {});
}

void PartyInbox::wake() {
    std::function<void()> wake;
    {
        const std::lock_guard lock(mutex_);
        // The copy is called after the lock is released, so the function may itself use the inbox.
        wake = wake_;
    }
    if (wake) wake();
}

}  // namespace hoofbeat
