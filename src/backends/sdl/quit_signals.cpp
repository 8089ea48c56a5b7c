#include "backends/sdl/quit_signals.h"

#include <csignal>

#include "backends/sdl/sdl_events.h"

namespace hoofbeat {

namespace {

// SDL turns an interrupt or a request to terminate into SDL_QUIT; which of
// them came decides the status the program ends with.
volatile std::sig_atomic_t caughtSignal = 0;
struct sigaction sdlInterrupt {
}, sdlTerminate{};

void noteSignal(int signal) {
    caughtSignal = signal;
    const struct sigaction& sdl = signal == SIGINT ? sdlInterrupt : sdlTerminate;
    if (sdl.sa_handler == SIG_IGN) return;
    if (sdl.sa_handler != SIG_DFL && sdl.sa_handler != nullptr) {
        sdl.sa_handler(signal);
        return;
    }
    // SDL was told to keep out of signals: the signal ends the program as it would have.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void watchSignals() {
    struct sigaction ours {};
    ours.sa_handler = &noteSignal;
    sigemptyset(&ours.sa_mask);
    sigaction(SIGINT, &ours, &sdlInterrupt);
    sigaction(SIGTERM, &ours, &sdlTerminate);
}

int quitStatus() {
    switch (caughtSignal) {
        case SIGINT:
            return interruptedStatus;
        case SIGTERM:
            return terminatedStatus;
        default:
            return closedStatus;
    }
}

}  // namespace hoofbeat
