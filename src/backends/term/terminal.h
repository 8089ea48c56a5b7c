#pragma once
#include <string>
#include <string_view>

#include "backends/term/term_capabilities.h"

namespace hoofbeat {

// The terminal on standard input and output, its input raw for the game:
// keys arrive one by one, unechoed, Ctrl-C and Ctrl-Z among them as bytes.
// Its modes and screen come back however the program ends: at exit, on
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, on a crash, or when told with restore().
class Terminal {
public:
    struct Size {
        int columns = 0;
        int rows = 0;
    };
    struct Input {
        std::string bytes;     // as typed, perhaps nothing
        bool resized = false;  // the size changed since the last wait
        bool closed = false;   // no more input can come
    };

    // One terminal a program; false and why when standard input (and for
    // the game's screen, output) is not a terminal or cannot be set up, or
    // for the game's screen, when terminfo does not know it (TERM) or it
    // cannot place its cursor. Without the game's screen (plain lines)
    // nothing but the program's own output is written to it.
    static bool open(std::string& error, bool gameScreen = true);
    // What the open terminal understands, under the locale's characters.
    static const TermCapabilities& capabilities();

    static Size size();
    // Writes every byte, unless the terminal has gone.
    static void write(std::string_view bytes);
    // Waits up to timeoutMs (-1: without end) for keys or a resize.
    static Input wait(int timeoutMs);
    // Ends a wait at once, from any thread: something besides the keyboard has come.
    static void wake();
    // Back to the modes and the screen it had; later calls do nothing.
    static void restore();
};

}  // namespace hoofbeat
