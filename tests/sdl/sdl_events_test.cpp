/*
 * Hand-built SDL events go one at a time through translateEvent, with no window or SDL start-up,
 * and the EventOutcome that comes back is compared field by field. Text events and key-down events
 * share the work: a key that also types a character must yield nothing on its key-down, or the
 * game would get it twice. The small builders fill only the fields a case needs and leave the rest
 * zero.
 */
#include "backends/sdl/sdl_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace hoofbeat {
namespace {

// The copy stops one byte short of the array, so the zeroed last byte always ends the text; a
// longer text is silently cut.
SDL_Event textInput(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

// The scancode stays zero here, so cases built this way show that the key is known by its keycode
// alone.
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
    // U+00E9 becomes the single byte E9 and the euro sign a zero byte. The length 4 is given
    // because the string would otherwise end at that zero, and the literals are split so that the
    // 7 is not read as part of the escape before it.
    EXPECT_EQ(translateEvent(textInput("a\xC3\xA9\xE2\x82\xAC"
                                       "7"))
                  .keys,
              std::string("a\xE9\0"
                          "7",
                          4));  // the euro sign is a key without a character of the PC's
}

SDL_Event keyDownAt(SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event = keyDown(sym, mod);
    event.key.keysym.scancode = code;
    return event;
}

TEST(SdlEvents, EveryKeyPressIsOneKeyOfTheGameAndTheWindowKeysAreTheWindows) {
    // One zero byte is a key press, while an empty string in the table means no key at all.
    const std::string none(1, '\0');  // a key without a character
    struct Case {
        SDL_Event event;
        std::string keys;
        // Empty while the game goes on; the 0 of SDL_QUIT is a value too, so the two compare
        // unequal.
        std::optional<int> end;
        bool toggleFullscreen, redraw;
    };
    // Ctrl with a letter gives its place in the alphabet, a as 1 and z as 26 (1a), but Ctrl+C ends
    // the game instead of giving 3. Alt+Enter toggles on the first press only; its repeat neither
    // toggles again nor types a return.
    const Case cases[] = {
        {keyDown(SDLK_RETURN), "\r", {}, false, false},
        {keyDown(SDLK_KP_ENTER), "\r", {}, false, false},
        {keyDown(SDLK_RETURN, KMOD_NONE, 1), "\r", {}, false, false},  // held down, it repeats
        {keyDown(SDLK_BACKSPACE), "\b", {}, false, false},
        {keyDown(SDLK_TAB), "\t", {}, false, false},
        {keyDown(SDLK_ESCAPE), "\x1b", {}, false, false},
        {keyDown(SDLK_a, KMOD_LCTRL), "\x01", {}, false, false},
        {keyDown(SDLK_z, KMOD_RCTRL), "\x1a", {}, false, false},
        {keyDownAt(SDL_SCANCODE_F1, SDLK_F1), none, {}, false, false},
        {keyDownAt(SDL_SCANCODE_F10, SDLK_F10), none, {}, false, false},
        {keyDownAt(SDL_SCANCODE_UP, SDLK_UP), none, {}, false, false},
        {keyDownAt(SDL_SCANCODE_LEFT, SDLK_LEFT), none, {}, false, false},
        {keyDownAt(SDL_SCANCODE_INSERT, SDLK_INSERT), none, {}, false, false},
        {keyDownAt(SDL_SCANCODE_DELETE, SDLK_DELETE), none, {}, false, false},
        {keyDownAt(SDL_SCANCODE_HOME, SDLK_HOME), none, {}, false, false},
        {keyDownAt(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), none, {}, false, false},
        {keyDownAt(SDL_SCANCODE_KP_4, SDLK_KP_4), none, {}, false, false},          // Num Lock off: an arrow
        {keyDownAt(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM), "", {}, false, false},  // its digit comes as text
        {keyDownAt(SDL_SCANCODE_A, SDLK_a), "", {}, false, false},
        {keyDownAt(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS), "", {}, false, false},
        {keyDownAt(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), "", {}, false, false},  // alone, as on the PC
        {keyDownAt(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), "", {}, false, false},
        {keyDownAt(SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP), "", {}, false, false},  // the desktop's
        {keyDownAt(SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY), "", {}, false, false},
        {keyDown(SDLK_RETURN, KMOD_LALT), "", {}, true, false},
        {keyDown(SDLK_KP_ENTER, KMOD_RALT), "", {}, true, false},
        {keyDown(SDLK_RETURN, KMOD_LALT, 1), "", {}, false, false},
        {keyDown(SDLK_c, KMOD_LCTRL), "", 130, false, false},
        {SDL_Event{SDL_QUIT}, "", 0, false, false},
        {windowEvent(SDL_WINDOWEVENT_EXPOSED), "", {}, false, true},
        {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), "", {}, false, true},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), "", {}, false, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // A failure names the case by its place in the table, counted from 0.
        SCOPED_TRACE(i);
        const EventOutcome outcome = translateEvent(c.event);
        EXPECT_EQ(outcome.keys, c.keys);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.toggleFullscreen, c.toggleFullscreen);
        EXPECT_EQ(outcome.redraw, c.redraw);
        EXPECT_FALSE(outcome.repeatLine || outcome.repeatQuestion);
    }
}

// F2 and F3 are the spoken game's, never the game's.
TEST(SdlEvents, TheTwoRepeatKeysReachNotTheGame) {
    // Unlike F1 and F10 above, these two must leave keys empty, without even the zero byte.
    const EventOutcome line = translateEvent(keyDownAt(SDL_SCANCODE_F2, SDLK_F2));
    const EventOutcome question = translateEvent(keyDownAt(SDL_SCANCODE_F3, SDLK_F3));
    EXPECT_TRUE(line.repeatLine && !line.repeatQuestion && line.keys.empty());
    EXPECT_TRUE(question.repeatQuestion && !question.repeatLine && question.keys.empty());
}

}  // namespace
}  // namespace hoofbeat
