/*
 * Explains the unfinished game once, then keeps asking until a line's first non-blank character is
 * r, n or q in either case.
 */
#include "backends/term/start_question.h"

#include <cctype>
#include <iostream>

namespace hoofbeat {

StartAnswer askOnTerminal(const std::string& journal) {
    std::cout << "The last game did not end; " << journal << " can take it up again where it stopped.\n"
              << "A new game keeps that journal as " << journal << ".1 (the one kept before is replaced).\n";
    for (;;) {
        std::cout << "Resume it (r), start a new game (n) or quit (q)? " << std::flush;
        std::string line;
        // Without this exit a closed input would fail every read and the question would repeat for
        // ever.
        if (!std::getline(std::cin, line)) {
            std::cout << '\n';
            return StartAnswer::Quit;
        }
        const std::size_t first = line.find_first_not_of(" \t\r");
        // An empty or blank line becomes '\0', which matches no answer, so the question is asked
        // again.
        const char answer = first == std::string::npos ? '\0' : static_cast<char>(std::tolower(line[first]));
        if (answer == 'r') return StartAnswer::Resume;
        if (answer == 'n') return StartAnswer::NewGame;
        if (answer == 'q') return StartAnswer::Quit;
    }
}

}  // namespace hoofbeat
