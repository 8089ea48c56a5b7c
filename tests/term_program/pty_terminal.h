#pragma once
// Test support: a program in a pseudo-terminal, and a small terminal that
// reads what it writes.
#include <sys/types.h>
#include <termios.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hoofbeat::test {

// The screen of a terminal that understands the few controls the game uses.
struct TerminalScreen {
    int columns = 0;
    int rows = 0;
    std::vector<char32_t> cells;
    int row = 1, column = 1;  // the cursor, 1-based
    bool cursorShown = true;
    bool alternateScreen = false;
    bool bracketedPaste = false;  // a paste is sent between its marks
    bool wraps = true;

    std::u32string rowText(int row) const;
};

// Reads a program's output as a terminal would: cursor moves, clearing,
// text in UTF-8, the modes that the game switches. Every frame the program
// ends (a synchronized update) is kept, and so is every sequence it does
// not know.
class TerminalReader {
public:
    TerminalReader(int columns, int rows);
    void read(const std::string& bytes);
    void resize(int columns, int rows);

    TerminalScreen screen;
    std::vector<TerminalScreen> frames;
    std::vector<std::string> unknownSequences;
    int bells = 0;
    int alternateScreensEntered = 0;

private:
    void put(char32_t code);
    void control(const std::string& parameters, char final);
    std::string pending_;  // an escape sequence or UTF-8 character begun
    std::array<int, 2> mainCursor_{1, 1};
};

// A program started in a pseudo-terminal of the given size, as a terminal
// emulator starts it: its own session, the terminal as its controlling one.
// Its terminal type is the tests' own (which the reader understands) and its
// locale C.UTF-8, unless settings ("NAME=value", or "NAME=" to leave it
// unset) say otherwise.
class PtyProgram {
public:
    PtyProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments, int columns, int rows,
               const std::vector<std::string>& settings = {});
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // Reads what the program wrote for up to timeoutMs; false once it has closed the terminal.
    bool pump(int timeoutMs);
    // Pumps until the condition holds; false when seconds pass first.
    bool waitUntil(const std::function<bool()>& condition, double seconds);
    void type(const std::string& bytes);
    void resize(int columns, int rows);
    void signal(int number);
    // Drops the terminal's side of the connection, as a closed SSH session does.
    void hangUp();
    // Waits for the program to end; its wait status.
    int finish(double seconds);
    // The modes the program's side of the terminal has now.
    termios modes() const;

    TerminalReader terminal;
    std::string output;  // every byte the program wrote, as it wrote it
    pid_t pid = -1;

private:
    int master_ = -1;
    int slave_ = -1;  // kept open to look at the terminal's modes
    bool finished_ = false;
    int status_ = 0;
};

// The modes a terminal has for a program that reads lines: the ones that
// matter to a player's shell after the game.
bool sameLineModes(const termios& a, const termios& b);

}  // namespace hoofbeat::test
