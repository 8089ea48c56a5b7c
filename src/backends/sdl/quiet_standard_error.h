#pragma once

namespace hoofbeat {

// Standard error shut for a while: the libraries SDL loads describe on it
// their search for a display or a sound device that is not there; the game
// tells the player once, in one line, instead.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

}  // namespace hoofbeat
