#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/sdl/speech_service.h"

namespace hoofbeat {

// Lines for the speech service, said in order by a thread of its own, so
// that the game never waits on a speech call: a service that is slow,
// stalls or has died costs the game nothing.
class SpeechQueue {
public:
    using Opener = std::function<std::unique_ptr<SpeechService>(std::string& error)>;
    // A call taking longer than this has stalled.
    static constexpr double stallSeconds = 3;

    // The service is opened in the queue's thread, which makes every call.
    explicit SpeechQueue(Opener open = openSpeechService);
    ~SpeechQueue();
    SpeechQueue(const SpeechQueue&) = delete;
    SpeechQueue& operator=(const SpeechQueue&) = delete;

    void say(std::string text);
    // Cuts short what is being said and drops what waits.
    void cutShort();
    // Once: why the game speaks no more (the service is missing, failed or
    // stalled). From then on every line is dropped.
    std::optional<std::string> takeProblem();

    struct State;  // shared with the queue's thread

private:
    std::shared_ptr<State> state_;
};

}  // namespace hoofbeat
