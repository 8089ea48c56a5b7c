/*
 * Takes over the terminal for raw key input, waits for keys or wake-ups, and puts the old modes
 * back. open() comes first: it saves the modes, makes the wake pipe and installs the signal
 * handlers before it switches the input to raw. A resize signal and wake() both write a byte to
 * that pipe, which wait() polls beside standard input. The state is one set of globals, as signal
 * handlers can reach nothing else, and exit, ending signals and restore() all meet in putBack().
 */
#include "backends/term/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace hoofbeat {

namespace {

// Shared with the signal handlers, so plain values only.
termios savedModes{};
volatile std::sig_atomic_t active = 0;
volatile std::sig_atomic_t onGameScreen = 0;
volatile std::sig_atomic_t resizePending = 0;
// The two ends of the wake pipe, -1 until open() makes it; wake() does nothing before then.
int wakeRead = -1;
int wakeWrite = -1;
TermCapabilities opened;  // set before the handlers may read its leave bytes

constexpr int endingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Only async-signal-safe calls: the handlers use it too.
void putBack() {
    if (active == 0) return;
    // Cleared before the work, so that the call at exit after an earlier restore() does nothing.
    active = 0;
    const std::size_t length = onGameScreen != 0 ? opened.leave.size() : 0;
    for (std::size_t done = 0; done < length;) {
        const ssize_t n = ::write(STDOUT_FILENO, opened.leave.data() + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        // An error other than an interruption ends the loop, so the modes below are still put
        // back.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedModes);
}

void onEndingSignal(int signal) {
    const int savedErrno = errno;
    putBack();
    // The signal then does what it would have done: end the program, with
    // the status that says so to the shell.
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its own handler runs, so the raised one strikes once this
    // returns.
    std::raise(signal);
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    resizePending = 1;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, &byte, 1);
    errno = savedErrno;
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

bool Terminal::open(std::string& error, bool gameScreen) {
    // Plain lines may go to a pipe or a file; the keys come from the terminal.
    if (isatty(STDIN_FILENO) == 0 || (gameScreen && isatty(STDOUT_FILENO) == 0)) {
        error = gameScreen ? "standard input and output must be a terminal" : "standard input must be a terminal";
        return false;
    }
    if (gameScreen) {
        const char* termName = std::getenv("TERM");
        const std::string name = termName != nullptr ? termName : "";
        std::optional<TermCapabilities> found = termCapabilities(name, termCharacters(name, localeIsUtf8()), error);
        if (!found) return false;
        opened = std::move(*found);
    }
    if (tcgetattr(STDIN_FILENO, &savedModes) != 0) {
        error = std::strerror(errno);
        return false;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        error = std::strerror(errno);
        return false;
    }
    wakeRead = pipeEnds[0];
    wakeWrite = pipeEnds[1];
    // Non-blocking, so that draining the pipe ends when it is empty and a handler cannot hang on a
    // full one. A byte lost to a full pipe does no harm: those already there end the wait.
    for (int end : pipeEnds) fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);

    termios raw = savedModes;
    cfmakeraw(&raw);
    // Output is left as it was; only input is raw.
    raw.c_oflag = savedModes.c_oflag;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    for (int signal : endingSignals) install(signal, onEndingSignal);
    install(SIGWINCH, onResize);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        error = std::strerror(errno);
        return false;
    }
    active = 1;
    onGameScreen = gameScreen ? 1 : 0;
    // Registered after opened was constructed, so at exit it runs before the destructor frees the
    // leave bytes.
    std::atexit(restore);
    if (gameScreen) write(opened.enter);
    return true;
}

const TermCapabilities& Terminal::capabilities() { return opened; }

Terminal::Size Terminal::size() {
    winsize window{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 || window.ws_row == 0) return {80, 25};
    return {window.ws_col, window.ws_row};
}

void Terminal::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;  // the terminal has gone; its hang-up ends the game
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

Terminal::Input Terminal::wait(int timeoutMs) {
    Input input;
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    // A resize just before poll() is not missed, since its byte already waits in the pipe. One
    // during poll() makes it fail with EINTR, and the flag is still seen below.
    if (resizePending == 0 && poll(watched, 2, timeoutMs) > 0) {
        if ((watched[0].revents & POLLIN) != 0) {
            char buffer[256];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) input.bytes.assign(buffer, static_cast<std::size_t>(n));
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) input.closed = true;
        } else if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            input.closed = true;
        }
        char drained[16];
        // Many wakes become one: 20 bytes go in reads of 16 and 4, and the next read fails and
        // ends the loop.
        while (::read(wakeRead, drained, sizeof drained) > 0) {
        }
    }
    if (resizePending != 0) {
        resizePending = 0;
        input.resized = true;
    }
    return input;
}

void Terminal::wake() {
    if (wakeWrite < 0) return;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, &byte, 1);
}

void Terminal::restore() { putBack(); }

}  // namespace hoofbeat
