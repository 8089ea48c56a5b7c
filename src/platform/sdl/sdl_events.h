#pragma once
#include <SDL.h>

#include <string>

namespace hoofbeat {

// What one SDL event means to the game's machine.
struct EventOutcome {
    std::string keys;               // for the keyboard queue, in order: Latin-1 characters, Enter 13, Backspace 8
    bool quit = false;              // the window was closed, Ctrl-C, or the process was told to stop
    bool toggleFullscreen = false;  // Alt+Enter
    bool escape = false;            // the Escape key, which is no key of the game
    bool redraw = false;            // the window's picture was lost or resized
};

EventOutcome translateEvent(const SDL_Event& event);

}  // namespace hoofbeat
