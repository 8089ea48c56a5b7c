#include "platform/sdl/sdl_events.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hoofbeat {
namespace {

SDL_Event textInput(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

TEST(SdlEvents, TypedTextBecomesTheGamesKeys) {
    EXPECT_EQ(translateEvent(textInput("a\xC3\xA9\xE2\x82\xAC"
                                       "7"))
                  .keys,
              "a\xE9"
              "7");
}

TEST(SdlEvents, EnterBackspaceAndTheWindowKeys) {
    struct Case {
        SDL_Event event;
        std::string keys;
        bool quit, toggleFullscreen, redraw;
    };
    const Case cases[] = {
        {keyDown(SDLK_RETURN), "\r", false, false, false},
        {keyDown(SDLK_KP_ENTER), "\r", false, false, false},
        {keyDown(SDLK_RETURN, KMOD_NONE, 1), "\r", false, false, false},  // held down, it repeats
        {keyDown(SDLK_BACKSPACE), "\b", false, false, false},
        {keyDown(SDLK_RETURN, KMOD_LALT), "", false, true, false},
        {keyDown(SDLK_KP_ENTER, KMOD_RALT), "", false, true, false},
        {keyDown(SDLK_RETURN, KMOD_LALT, 1), "", false, false, false},
        {keyDown(SDLK_c, KMOD_LCTRL), "", true, false, false},
        {keyDown(SDLK_c), "", false, false, false},  // its character comes as text
        {keyDown(SDLK_ESCAPE), "", false, false, false},
        {keyDown(SDLK_F1), "", false, false, false},
        {SDL_Event{SDL_QUIT}, "", true, false, false},
        {windowEvent(SDL_WINDOWEVENT_EXPOSED), "", false, false, true},
        {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), "", false, false, true},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), "", false, false, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const EventOutcome outcome = translateEvent(c.event);
        EXPECT_EQ(outcome.keys, c.keys);
        EXPECT_EQ(outcome.quit, c.quit);
        EXPECT_EQ(outcome.toggleFullscreen, c.toggleFullscreen);
        EXPECT_EQ(outcome.redraw, c.redraw);
    }
}

}  // namespace
}  // namespace hoofbeat
