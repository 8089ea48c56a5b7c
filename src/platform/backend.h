#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/music_queue.h"

namespace hoofbeat {

struct Platform;

// What a machine supplies: a clock, keys, a way to show the screen and play
// the speaker, the time and date, and somewhere for printed lines to go.
// Everything else (screens, queues, conventions) lives in the portable model.
class Backend {
public:
    virtual ~Backend() = default;
    virtual double now() = 0;                  // seconds on the platform clock
    virtual void sleepUntil(double time) = 0;  // keys typed meanwhile are kept
    // Waits for the next key; nothing means no key can come any more.
    virtual std::optional<unsigned char> takeKey(const Platform& platform) = 0;
    virtual void show(const Platform& platform) = 0;
    virtual void sound(const ScheduledNote& note) = 0;
    virtual double timeOfDay() = 0;  // seconds since midnight
    virtual std::string date() = 0;  // MM-DD-YYYY
    // op counts every printer line and form feed since start, from 1.
    virtual bool printLine(int op, std::string_view text) = 0;  // false: the printer failed
    virtual bool formFeed(int op) = 0;
    // The graphics screen is about to pause or be left (frame dumps).
    virtual void graphicsFrame(const Platform&) {}
    // A failure is about to end the program; standard error has the message already.
    virtual void reportFailure(std::string_view /*message*/) {}
};

}  // namespace hoofbeat
