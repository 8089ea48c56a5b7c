/*
 * Runs a program on a pseudo-terminal and keeps a model of the screen it draws. PtyProgram starts
 * the child on the slave side; pump reads the master side, appends the bytes to output and hands
 * them to TerminalReader, which turns them into cells, a cursor and modes. Nothing reads in the
 * background, so the model moves only while a test calls pump, waitUntil or finish. Control
 * sequences the reader does not know are recorded for the tests to see.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <tuple>

namespace hoofbeat::test {

namespace {

// The steady clock is not moved when the system's time is set, so a wait keeps its length.
double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Tells the length from the first byte alone: 0xe2 is below 0xf0 but not below 0xe0, so 3 bytes.
int utf8Length(unsigned char lead) { return lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1; }

char32_t decodeUtf8(const std::string& bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1) return lead;
    // The mask drops the bits that state the length: for 3 bytes, 0x7f >> 3 is 0x0f. The bytes e2
    // 94 80 give 0x2, then 0x94, then 0x2500, six bits being added by each further byte.
    char32_t code = lead & (0x7fu >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i) code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3fu);
    return code;
}

std::vector<int> numbers(const std::string& parameters) {
    std::vector<int> out;
    std::size_t start = 0;
    // With <= an empty item at the end still counts, as 0: "5;" gives 5 and 0, and an empty string
    // gives a single 0, so a bare \e[J is read as \e[0J.
    while (start <= parameters.size()) {
        const std::size_t end = parameters.find(';', start);
        const std::string item = parameters.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out.push_back(item.empty() ? 0 : std::stoi(item));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// The environment of a program in the tests' terminal: the caller's, with
// the terminal's type and the locale set as the test says.
std::vector<std::string> programEnvironment(const std::vector<std::string>& settings) {
    std::vector<std::string> chosen = {"TERM=hoofbeat-test", "LC_ALL=C.UTF-8", "LC_CTYPE=", "LANG=", "TERMINFO=",
                                       // An empty entry: the system's own folders after the tests'.
                                       "TERMINFO_DIRS=" HOOFBEAT_TEST_TERMINFO ":"};
    auto nameOf = [](const std::string& setting) { return setting.substr(0, setting.find('=')); };
    // A test's setting replaces the default of the same name, so the program never gets both.
    for (const std::string& setting : settings)
        std::erase_if(chosen, [&](const std::string& c) { return nameOf(c) == nameOf(setting); });
    chosen.insert(chosen.end(), settings.begin(), settings.end());
    std::vector<std::string> out;
    for (char** at = environ; *at != nullptr; ++at) {
        const std::string variable = *at;
        if (std::none_of(chosen.begin(), chosen.end(),
                         [&](const std::string& c) { return nameOf(c) == nameOf(variable); }))
            out.push_back(variable);
    }
    // A setting with an empty value, such as "LANG=", is not passed on. It stands in the list only
    // to keep the caller's own value out.
    for (const std::string& setting : chosen)
        if (setting.back() != '=') out.push_back(setting);
    return out;
}

}  // namespace

// Rows count from 1: at 80 columns, row 2 is cells 80 to 159.
std::u32string TerminalScreen::rowText(int r) const {
    return {cells.begin() + (r - 1) * columns, cells.begin() + r * columns};
}

TerminalReader::TerminalReader(int columns, int rows) {
    screen.columns = columns;
    screen.rows = rows;
    screen.cells.assign(static_cast<std::size_t>(columns * rows), U' ');
}

void TerminalReader::resize(int columns, int rows) {
    TerminalScreen resized = screen;
    resized.columns = columns;
    resized.rows = rows;
    resized.cells.assign(static_cast<std::size_t>(columns * rows), U' ');
    // Only the part common to both sizes is copied, each side with its own width; new cells stay
    // blank.
    for (int r = 1; r <= std::min(rows, screen.rows); ++r)
        for (int c = 1; c <= std::min(columns, screen.columns); ++c)
            resized.cells[static_cast<std::size_t>((r - 1) * columns + c - 1)] =
                screen.cells[static_cast<std::size_t>((r - 1) * screen.columns + c - 1)];
    resized.row = std::min(resized.row, rows);
    resized.column = std::min(resized.column, columns);
    screen = std::move(resized);
}

void TerminalReader::put(char32_t code) {
    // After the last column is written the cursor rests one past it, and the wrap waits for the
    // next character. With wrapping off, that character overwrites the last cell. On the last row
    // nothing scrolls: the cursor only returns to column 1.
    if (screen.column > screen.columns) {
        if (!screen.wraps) {
            screen.column = screen.columns;
        } else {
            screen.column = 1;
            screen.row = std::min(screen.row + 1, screen.rows);
        }
    }
    screen.cells[static_cast<std::size_t>((screen.row - 1) * screen.columns + screen.column - 1)] = code;
    ++screen.column;
}

void TerminalReader::control(const std::string& parameters, char final) {
    const bool isPrivate = !parameters.empty() && parameters[0] == '?';
    const std::vector<int> values = numbers(isPrivate ? parameters.substr(1) : parameters);
    if (isPrivate && (final == 'h' || final == 'l')) {
        const bool on = final == 'h';
        for (int mode : values) {
            if (mode == 25) {
                screen.cursorShown = on;
            } else if (mode == 7) {
                screen.wraps = on;
            } else if (mode == 1049) {
                // The main screen keeps its cursor; nothing is written on it here.
                if (on) {
                    ++alternateScreensEntered;
                    mainCursor_ = {screen.row, screen.column};
                } else {
                    screen.row = mainCursor_[0];
                    screen.column = mainCursor_[1];
                }
                screen.alternateScreen = on;
                // Entering and leaving both blank the cells, so text of one screen never shows on
                // the other.
                std::fill(screen.cells.begin(), screen.cells.end(), U' ');
            } else if (mode == 2026) {
                // Mode 2026 brackets one synchronized update. Its end means the frame is whole, so
                // the screen is copied then and no half-drawn state gets into frames.
                if (!on) frames.push_back(screen);
            } else if (mode == 2004) {
                screen.bracketedPaste = on;
            } else {
                unknownSequences.push_back("\\e[" + parameters + final);
            }
        }
    } else if (!isPrivate && final == 'H') {
        // The row comes first. A missing or zero value means 1 and one past the edge is held to
        // it, so a bare \e[H goes to the top left.
        screen.row = std::clamp(values.size() > 0 && values[0] > 0 ? values[0] : 1, 1, screen.rows);
        screen.column = std::clamp(values.size() > 1 && values[1] > 0 ? values[1] : 1, 1, screen.columns);
    } else if (!isPrivate && final == 'J' && values == std::vector<int>{2}) {
        std::fill(screen.cells.begin(), screen.cells.end(), U' ');
    } else if (!isPrivate && final == 'J' && values == std::vector<int>{0}) {
        // From the cursor to the end of the screen, as a vt100 clears.
        std::fill(screen.cells.begin() + (screen.row - 1) * screen.columns + screen.column - 1, screen.cells.end(),
                  U' ');
    } else if (!isPrivate && final == 'm') {
        // Colours: the screen keeps characters only.
    } else {
        unknownSequences.push_back("\\e[" + parameters + final);
    }
}

// A read can end in the middle of a sequence or a character, so the unfinished bytes stay in
// pending_ from one call to the next.
void TerminalReader::read(const std::string& bytes) {
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (!pending_.empty() && pending_[0] == '\x1b') {
            pending_ += ch;
            // The byte after the escape is judged apart, because '[' itself lies in the range of
            // final bytes tested below. An escape with anything else there is recorded and taken
            // to be two bytes long.
            if (pending_.size() == 2 && ch != '[') {
                unknownSequences.push_back("\\e" + std::string(1, ch));
                pending_.clear();
            } else if (pending_.size() > 2 && byte >= 0x40 && byte <= 0x7e) {
                // Cuts off the escape, the bracket and the final byte: "\x1b[2;5H" becomes "2;5"
                // and 'H'.
                control(pending_.substr(2, pending_.size() - 3), ch);
                pending_.clear();
            }
            continue;
        }
        if (!pending_.empty()) {
            pending_ += ch;
            if (pending_.size() == static_cast<std::size_t>(utf8Length(static_cast<unsigned char>(pending_[0])))) {
                put(decodeUtf8(pending_));
                pending_.clear();
            }
            continue;
        }
        if (byte == 0x1b || byte >= 0xc0) {
            pending_ = ch;
        } else if (byte == '\a') {
            ++bells;
        } else if (byte == '\r') {
            screen.column = 1;
        } else if (byte == '\n') {
            // A line feed keeps the column, and on the last row it moves nothing.
            screen.row = std::min(screen.row + 1, screen.rows);
        } else if (byte >= 0x20) {
            put(byte);
        }
    }
}

PtyProgram::PtyProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments, int columns,
                       int rows, const std::vector<std::string>& settings)
    : terminal(columns, rows) {
    // Built before the fork. envp holds pointers into these strings, so the vector must not change
    // or go away before execve.
    std::vector<std::string> environment = programEnvironment(settings);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    pid = fork();
    if (pid == 0) {
        // A new session has no controlling terminal, which TIOCSCTTY needs in order to give it
        // this one. Only then does Ctrl-C on the terminal become a signal, and a resize a
        // SIGWINCH, for the program.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd) dup2(slave_, fd);
        close(master_);
        close(slave_);
        std::vector<std::string> words{program.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        // Reached only if execve fails. _exit skips the exit handlers and the buffered output that
        // the child copied from the test.
        _exit(127);
    }
}

PtyProgram::~PtyProgram() {
    if (pid > 0 && !finished_) {
        kill(pid, SIGKILL);
        // Collects the killed child, so that no zombie is left for the rest of the test run.
        waitpid(pid, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

// False means that no more can be read. A quiet timeout gives true, so true does not promise that
// bytes came.
bool PtyProgram::pump(int timeoutMs) {
    if (master_ < 0) return false;
    pollfd watched{master_, POLLIN, 0};
    if (poll(&watched, 1, timeoutMs) <= 0) return true;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(n));
    terminal.read(std::string(buffer, static_cast<std::size_t>(n)));
    return true;
}

bool PtyProgram::waitUntil(const std::function<bool()>& condition, double seconds) {
    const double end = secondsNow() + seconds;
    // The condition is tried before the first pump, so one that already holds needs no new output.
    while (!condition()) {
        if (secondsNow() > end) return false;
        if (!pump(20)) return condition();
    }
    return true;
}

void PtyProgram::type(const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void PtyProgram::resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);  // the program's process group gets SIGWINCH
    terminal.resize(columns, rows);
}

void PtyProgram::signal(int number) { kill(pid, number); }

void PtyProgram::hangUp() {
    close(master_);
    // Marks the descriptor closed, so pump gives false and the destructor does not close it again.
    master_ = -1;
}

// Returns the raw wait status, for WIFEXITED and its like, or -1 if the program outlives the time.
// Once the program has ended, a further call returns the same status.
int PtyProgram::finish(double seconds) {
    const double end = secondsNow() + seconds;
    while (!finished_) {
        const pid_t done = waitpid(pid, &status_, WNOHANG);
        if (done == pid) {
            finished_ = true;
            break;
        }
        if (secondsNow() > end) return -1;
        // Output is read during the wait, because a program blocked on a full terminal would never
        // end. When pump fails it returns at once, and the sleep keeps the loop from spinning.
        if (!pump(20)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Takes in what the program wrote just before it ended. As pump gives true even when nothing
    // came, the poll below is what ends the loop.
    while (pump(0)) {
        pollfd watched{master_, POLLIN, 0};
        if (master_ < 0 || poll(&watched, 1, 0) <= 0) break;
    }
    return status_;
}

termios PtyProgram::modes() const {
    termios now{};
    // Asks through the slave descriptor that the test keeps open, so the modes can be read after
    // the program has ended too.
    tcgetattr(slave_, &now);
    return now;
}

bool sameLineModes(const termios& a, const termios& b) {
    // Compares the input, output and local flags and the two read limits; the control flags and
    // the other special characters may differ.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] &&
           a.c_cc[VTIME] == b.c_cc[VTIME];
}

}  // namespace hoofbeat::test
