#include "backends/sdl/sdl_events.h"

#include "host/start/key_decoding.h"

namespace hoofbeat {

namespace {

bool modifierOrLock(SDL_Scancode code) {
    return (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI) || code == SDL_SCANCODE_CAPSLOCK ||
           code == SDL_SCANCODE_NUMLOCKCLEAR || code == SDL_SCANCODE_SCROLLLOCK || code == SDL_SCANCODE_MODE;
}

// The volume, media and application keys of a modern keyboard are the
// desktop's, not the PC's: they put nothing in the game's keyboard queue.
bool desktopKey(SDL_Scancode code) {
    return (code >= SDL_SCANCODE_MUTE && code <= SDL_SCANCODE_VOLUMEDOWN) || code >= SDL_SCANCODE_AUDIONEXT ||
           code == SDL_SCANCODE_POWER;
}

bool keypadDigitOrPoint(SDL_Keycode sym) { return (sym >= SDLK_KP_1 && sym <= SDLK_KP_0) || sym == SDLK_KP_PERIOD; }

// Whether SDL sends the key's character as text input of its own.
bool comesAsText(const SDL_Keysym& key) {
    if (keypadDigitOrPoint(key.sym)) return (key.mod & KMOD_NUM) != 0;  // without Num Lock it moves the cursor
    const bool character = (key.sym & SDLK_SCANCODE_MASK) == 0 && key.sym >= ' ' && key.sym != SDLK_DELETE;
    const bool keypadText = key.sym == SDLK_KP_DIVIDE || key.sym == SDLK_KP_MULTIPLY || key.sym == SDLK_KP_MINUS ||
                            key.sym == SDLK_KP_PLUS || key.sym == SDLK_KP_EQUALS;
    return character || keypadText;
}

EventOutcome keyDown(const SDL_KeyboardEvent& key) {
    EventOutcome outcome;
    const SDL_Keycode sym = key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    auto one = [&outcome](unsigned char code) { outcome.keys = std::string(1, static_cast<char>(code)); };
    if (ctrl && sym == SDLK_c) {
        outcome.end = interruptedStatus;
    } else if (enter && (key.keysym.mod & KMOD_ALT) != 0) {
        // Held down, the combination would flip the window back and forth.
        outcome.toggleFullscreen = key.repeat == 0;
    } else if (enter) {
        one(enterKeyCode);
    } else if (sym == SDLK_BACKSPACE) {
        one(backspaceKeyCode);
    } else if (sym == SDLK_TAB) {
        one(tabKeyCode);
    } else if (sym == SDLK_ESCAPE) {
        one(escapeKeyCode);
    } else if (sym == SDLK_F2) {
        outcome.repeatLine = true;
    } else if (sym == SDLK_F3) {
        outcome.repeatQuestion = true;
    } else if (ctrl && sym >= SDLK_a && sym <= SDLK_z) {
        // Ctrl and a letter type its control character, as on the PC; SDL sends no text for it.
        one(static_cast<unsigned char>(sym - SDLK_a + 1));
    } else if (comesAsText(key.keysym)) {
        // Its character follows as text input.
    } else if (!modifierOrLock(key.keysym.scancode) && !desktopKey(key.keysym.scancode)) {
        one(keyWithoutCharacter);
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

EventOutcome translateEvent(const SDL_Event& event, int quitStatus) {
    EventOutcome outcome;
    switch (event.type) {
        case SDL_QUIT:
            outcome.end = quitStatus;
            break;
        case SDL_KEYDOWN:
            outcome = keyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            outcome.keys = latin1Keys(event.text.text);
            outcome.text = outcome.keys.size() > 1;
            break;
        case SDL_WINDOWEVENT:
            outcome.redraw = pictureLost(event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
            outcome.redraw = true;
            break;
        default:
            break;
    }
    return outcome;
}

}  // namespace hoofbeat
