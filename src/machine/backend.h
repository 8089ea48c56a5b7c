#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "machine/graphics_screen.h"
#include "machine/music_queue.h"
#include "machine/text_screen.h"

namespace hoofbeat {

enum class ScreenMode { Text, Graphics };

// What a backend shows: the screen as it stands, read-only.
struct ScreenView {
    ScreenMode mode;
    char displayType;  // the adapter fitted: 'c' colour, 'h' monochrome
    const TextScreen& text;
    const GraphicsScreen& graphics;
    bool cursorShown;  // a line is being typed
};

// What a machine supplies: a clock, keys, a way to show the screen and play
// the speaker, the time and date, and somewhere for printed lines to go.
// Everything else (screens, queues, conventions) lives in the portable model.
class Backend {
public:
    virtual ~Backend() = default;
    virtual double now() = 0;                  // seconds on the platform clock
    virtual void sleepUntil(double time) = 0;  // keys typed meanwhile are kept
    // Waits for the next key; nothing means no key can come any more.
    virtual std::optional<unsigned char> takeKey() = 0;
    virtual void show(const ScreenView& screen) = 0;
    virtual void sound(const ScheduledNote& note) = 0;
    virtual double timeOfDay() = 0;                     // seconds since midnight
    virtual std::string date() = 0;                     // MM-DD-YYYY
    virtual bool printLine(std::string_view text) = 0;  // false: the printer failed
    virtual bool formFeed() = 0;
    // A printout of this name begins, then it ends, done or given up: the
    // lines and form feeds between are its pages.
    virtual void printoutBegun(std::string_view /*name*/) {}
    virtual void printoutEnded() {}
    // The graphics screen is about to pause or be left (frame dumps).
    virtual void graphicsFrame(const GraphicsScreen&) {}
    // A failure is about to end the program; standard error has the message already.
    virtual void reportFailure(std::string_view /*message*/) {}
    // The players have answered which graphics display is fitted (a journal keeps it).
    virtual void displayChosen(char /*displayType*/) {}
    // A data file is about to be written: these bytes at offset, or as the
    // whole file (a journal keeps a check of what the file becomes).
    virtual void fileWriting(const std::string& /*path*/, std::size_t /*offset*/,
                             std::span<const unsigned char> /*bytes*/, bool /*wholeFile*/) {}
};

}  // namespace hoofbeat
