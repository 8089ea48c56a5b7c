#pragma once
#include <SDL.h>

#include <optional>
#include <string>

namespace hoofbeat {

// The statuses the program ends with when the player stops it: closing the
// window ends the game as its farewell would; an interrupt (Ctrl-C) or a
// request to terminate ends it as the shell's conventions say.
inline constexpr int closedStatus = 0;
inline constexpr int interruptedStatus = 128 + 2;  // SIGINT
inline constexpr int terminatedStatus = 128 + 15;  // SIGTERM

// What one SDL event means to the game's machine.
struct EventOutcome {
    std::string keys;               // for the keyboard queue, in order: one byte a key press
    bool text = false;              // the keys came at once (an input method's word): keep them whole
    std::optional<int> end;         // the program is to end now, with this status
    bool toggleFullscreen = false;  // Alt+Enter
    bool redraw = false;            // the window's picture was lost or resized
    // F2 and F3, which the game never takes: the spoken game's last line and
    // its question again.
    bool repeatLine = false, repeatQuestion = false;
};

// SDL_QUIT ends with quitStatus: closedStatus for a closed window, or the
// status of the signal that SDL turned into the event.
EventOutcome translateEvent(const SDL_Event& event, int quitStatus = closedStatus);

}  // namespace hoofbeat
