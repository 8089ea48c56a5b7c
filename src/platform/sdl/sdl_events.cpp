#include "platform/sdl/sdl_events.h"

namespace hoofbeat {

namespace {

constexpr unsigned char enterKeyCode = 13;
constexpr unsigned char backspaceKeyCode = 8;

bool printableLatin1(char32_t code) { return (code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xff); }

EventOutcome keyDown(const SDL_KeyboardEvent& key) {
    EventOutcome outcome;
    const SDL_Keycode sym = key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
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

// The printable Latin-1 characters of a UTF-8 text; others are dropped.
std::string latin1Keys(const char* utf8) {
    std::string keys;
    const auto* byte = reinterpret_cast<const unsigned char*>(utf8);
    while (*byte != 0) {
        char32_t code = 0;
        int following = 0;
        if (*byte < 0x80) {
            code = *byte;
        } else if ((*byte & 0xe0) == 0xc0) {
            code = *byte & 0x1fu;
            following = 1;
        } else if ((*byte & 0xf0) == 0xe0) {
            code = *byte & 0x0fu;
            following = 2;
        } else if ((*byte & 0xf8) == 0xf0) {
            code = *byte & 0x07u;
            following = 3;
        } else {
            code = 0xfffd;  // a stray continuation byte
        }
        ++byte;
        for (; following > 0 && (*byte & 0xc0) == 0x80; --following, ++byte) code = (code << 6) | (*byte & 0x3fu);
        if (following == 0 && printableLatin1(code)) keys += static_cast<char>(static_cast<unsigned char>(code));
    }
    return keys;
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
        case SDL_RENDER_TARGETS_RESET:
            outcome.redraw = true;
            break;
        default:
            break;
    }
    return outcome;
}

}  // namespace hoofbeat
