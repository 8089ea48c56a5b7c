// speech-dispatcher through libspeechd, loaded with dlopen so that the game
// needs it only when it speaks. The few calls are declared here as the
// library's C interface has them.
#include "backends/sdl/speech_service.h"

#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>

namespace hoofbeat {

namespace {

struct SPDConnection;
constexpr int spdModeSingle = 0;  // SPD_MODE_SINGLE: one thread talks to it, the speech queue's
// SPD_MESSAGE: each message queued behind the last (SPD_TEXT would keep only
// the newest of those waiting).
constexpr int spdMessage = 2;
constexpr const char* libraryName = "libspeechd.so.2";

using OpenFunction = SPDConnection* (*)(const char* client, const char* connection, const char* user, int mode,
                                        void* address, int autospawn, char** error);
using SayFunction = int (*)(SPDConnection* connection, int priority, const char* text);
using CancelFunction = int (*)(SPDConnection* connection);
using CloseFunction = void (*)(SPDConnection* connection);

struct Library {
    void* handle = nullptr;
    OpenFunction open = nullptr;
    SayFunction say = nullptr;
    CancelFunction cancel = nullptr;
    CloseFunction close = nullptr;
};

class SpeechDispatcher final : public SpeechService {
public:
    SpeechDispatcher(Library library, SPDConnection* connection) : library_(library), connection_(connection) {}
    ~SpeechDispatcher() override {
        library_.close(connection_);
        dlclose(library_.handle);
    }
    SpeechDispatcher(const SpeechDispatcher&) = delete;
    SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

    bool say(const std::string& text) override { return library_.say(connection_, spdMessage, text.c_str()) >= 0; }
    bool stop() override { return library_.cancel(connection_) == 0; }

private:
    Library library_;
    SPDConnection* connection_;
};

template <typename Function>
bool find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

}  // namespace

std::unique_ptr<SpeechService> openSpeechService(std::string& error) {
    // A service that has died makes its calls fail here rather than end the
    // game with SIGPIPE: the signal is held back in this thread, which makes
    // every call.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    Library library;
    library.handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
        error = std::string("no speech-dispatcher library (") + libraryName + ")";
        return nullptr;
    }
    if (!find(library.handle, "spd_open2", library.open) || !find(library.handle, "spd_say", library.say) ||
        !find(library.handle, "spd_cancel", library.cancel) || !find(library.handle, "spd_close", library.close)) {
        dlclose(library.handle);
        error = std::string(libraryName) + " lacks the calls it should have";
        return nullptr;
    }
    // The player's own address (SPEECHD_ADDRESS) or the default one, started
    // on demand as the desktop allows.
    char* reason = nullptr;
    SPDConnection* connection = library.open("hoofbeat", "game", nullptr, spdModeSingle, nullptr, 1, &reason);
    if (connection == nullptr) {
        error = "speech-dispatcher does not answer";
        if (reason != nullptr) error += std::string(" (") + reason + ")";
        std::free(reason);
        dlclose(library.handle);
        return nullptr;
    }
    std::free(reason);
    return std::make_unique<SpeechDispatcher>(library, connection);
}

}  // namespace hoofbeat
