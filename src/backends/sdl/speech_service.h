#pragma once
#include <memory>
#include <string>

namespace hoofbeat {

// The desktop's speech service, which speaks with the player's own voice,
// rate and output: speech-dispatcher (libspeechd), or SAPI on Windows. Its
// library is loaded only when it is opened.
class SpeechService {
public:
    virtual ~SpeechService() = default;
    // Puts the UTF-8 text behind what is being said; false once the service has failed.
    virtual bool say(const std::string& text) = 0;
    // Cuts short what is being said and drops what waits; false once the service has failed.
    virtual bool stop() = 0;
};

// Nothing, and why, when there is no service to speak through. Called in
// the thread that makes every call of the service.
std::unique_ptr<SpeechService> openSpeechService(std::string& error);

}  // namespace hoofbeat
