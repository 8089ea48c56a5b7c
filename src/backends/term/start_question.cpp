#include "backends/term/start_question.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>

#include "backends/term/terminal.h"

namespace hoofbeat {

namespace {

// The text in lines of at most `columns` characters, broken between words,
// each sentence's line feed kept.
std::string wrapped(const std::string& text, std::size_t columns) {
    std::string out, line;
    std::istringstream lines(text);
    for (std::string sentence; std::getline(lines, sentence);) {
        std::istringstream words(sentence);
        line.clear();
        for (std::string word; words >> word;) {
            if (!line.empty() && line.size() + 1 + word.size() > columns) {
                out += line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace

StartAnswer askOnTerminal(const UnfinishedGames& unfinished) {
    // Within the terminal's width, and never in the last column, where a
    // terminal that wraps would put the full stop on a line of its own.
    const std::size_t columns = static_cast<std::size_t>(std::min(Terminal::size().columns, 80)) - 1;
    std::cout << wrapped(unfinished.text, columns);
    for (;;) {
        std::cout << "Resume it (r), start a new game (n) or quit (q)? " << std::flush;
        std::string line;
        if (!std::getline(std::cin, line)) {
            std::cout << '\n';
            return StartAnswer::Quit;
        }
        const std::size_t first = line.find_first_not_of(" \t\r");
        const char answer = first == std::string::npos ? '\0' : static_cast<char>(std::tolower(line[first]));
        if (answer == 'r') return StartAnswer::Resume;
        if (answer == 'n') return StartAnswer::NewGame;
        if (answer == 'q') return StartAnswer::Quit;
    }
}

}  // namespace hoofbeat
