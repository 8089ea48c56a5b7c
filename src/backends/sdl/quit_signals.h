#pragma once
// Which signal, if any, made SDL quit. quit_signals.cpp is the POSIX form;
// on Windows (quit_signals_windows.cpp) a desktop program gets no such
// signals, and SDL_QUIT is always a closed window.

namespace hoofbeat {

// Notes an interrupt or a request to terminate before SDL turns it into SDL_QUIT.
void watchSignals();

// The status SDL_QUIT ends the program with: closedStatus, or the signal's.
int quitStatus();

}  // namespace hoofbeat
