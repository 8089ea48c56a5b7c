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

TEST(SdlEvents, TypedCharactersBecomeLatin1Keys) {
    struct Case {
        const char* utf8;
        std::string keys;
    };
    const Case cases[] = {
        {"a", "a"},
        {"Z", "Z"},
        {" ", " "},
        {"~", "~"},
        {"ab7", "ab7"},
        {"\xC3\xA9", "\xE9"},      // é
        {"\xC2\xA0", "\xA0"},      // no-break space
        {"\xC3\xBF", "\xFF"},      // ÿ
        {"\xE2\x82\xAC", ""},      // the euro sign is not Latin-1
        {"\xF0\x9F\x90\x8E", ""},  // nor is a horse
        {"\xC2\x85", ""},          // a C1 control character
        {"x\xC3"
         "y",
         "xy"},          // a broken sequence is dropped
        {"\xA9z", "z"},  // a stray continuation byte too
        {"\xC3\xA9\xE2\x82\xAC"
         "a",
         "\xE9"
         "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(translateEvent(textInput(c.utf8)).keys, c.keys);
    }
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
