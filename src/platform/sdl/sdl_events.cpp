/*
 * Turns one SDL event into an EventOutcome for the caller to act on; nothing is kept from one
 * event to the next. Characters come from text input events, so keyDown adds only Enter and
 * Backspace, and ordinary letters are not queued twice. Window events count only when the picture
 * has to be drawn again.
 */
#include "platform/sdl/sdl_events.h"

#include "host/key_decoding.h"

namespace hoofbeat {

namespace {

EventOutcome keyDown(const SDL_KeyboardEvent& key) {
    EventOutcome outcome;
    const SDL_Keycode sym = key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    // The order matters: Alt+Enter is tested before plain Enter, so the switch does not also queue
    // a key. A repeated Alt+Enter still ends in that branch and gives an empty outcome.
    if ((key.keysym.mod & KMOD_CTRL) != 0 && sym == SDLK_c) {
        outcome.quit = true;
    } else if (enter && (key.keysym.mod & KMOD_ALT) != 0) {
        // Held down, the combination would flip the window back and forth.
        outcome.toggleFullscreen = key.repeat == 0;
    } else if (enter) {
        outcome.keys = std::string(1, static_cast<char>(enterKeyCode));
    } else if (sym == SDLK_BACKSPACE) {
        outcome.keys = std::string(1, static_cast<char>(backspaceKeyCode));
    }
    return outcome;
}

bool pictureLost(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return true;
        default:
            return false;
    }
}

}  // namespace

EventOutcome translateEvent(const SDL_Event& event) {
    EventOutcome outcome;
    switch (event.type) {
        case SDL_QUIT:
            outcome.quit = true;
            break;
        case SDL_KEYDOWN:
            outcome = keyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            outcome.keys = latin1Keys(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            outcome.redraw = pictureLost(event.window);
            break;
        // This comes from the renderer and not as a window event, so pictureLost does not see it.
        case SDL_RENDER_TARGETS_RESET:
            outcome.redraw = true;
            break;
        default:
            break;
    }
    return outcome;
}

}  // namespace hoofbeat
