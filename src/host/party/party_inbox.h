#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace hoofbeat {

// What the phones hand to the front end across threads: keys for the
// keyboard queue, and a line for the players to read outside the game's
// screens. The front end takes both on its own thread, where it takes keys;
// wake() (set by the front end) makes it look at once.
class PartyInbox {
public:
    void setWake(std::function<void()> wake);
    void pushKeys(std::string_view keys);
    void pushNotice(std::string notice);
    std::string takeKeys();
    std::string takeNotice();  // the latest, once

private:
    void wake();

    std::mutex mutex_;
    std::function<void()> wake_;
    std::string keys_;
    std::string notice_;
};

}  // namespace hoofbeat
