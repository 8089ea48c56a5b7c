/*
 * Plays both sides of a party-mode game for a test: raw HTTP over loopback sockets, and the game
 * itself on a pseudo-terminal. The PartyTerm constructor starts the program, reads the port and
 * the secret path from the address it prints, and answers its first question; tests build their
 * requests from that address. The screen queries look at what the terminal reader has already
 * taken in, so their answers change only when something pumps the terminal, as waitUntil does.
 */
#include "party_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>

#include "backends/term/term_display.h"

namespace hoofbeat::test {

namespace {

std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t code : text) appendUtf8(out, code);
    return out;
}

}  // namespace

HttpAnswer httpExchange(int port, const std::string& request, int timeoutMs) {
    HttpAnswer answer;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return answer;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return answer;
    }
    // send may take only a part, so the loop goes on from the count already taken. MSG_NOSIGNAL
    // makes a closed connection an error here instead of a SIGPIPE that would end the test.
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server may refuse before the whole of a huge body is sent
        sent += static_cast<std::size_t>(n);
    }
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The limit holds for the whole answer, since poll gets only the time that is left. Whatever
    // ends the loop, the bytes that came so far are still parsed.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd watched{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    // The code stands 9 characters in, and atoi stops at the space after it: "HTTP/1.1 409
    // Conflict" gives 409. Any other beginning leaves the status 0.
    if (got.starts_with("HTTP/1.1 ")) answer.status = std::atoi(got.c_str() + 9);
    const std::size_t bodyAt = got.find("\r\n\r\n");
    if (bodyAt != std::string::npos) answer.body = got.substr(bodyAt + 4);
    return answer;
}

HttpAnswer httpGet(int port, const std::string& path, const std::string& token) {
    return httpExchange(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                                  (token.empty() ? "" : "X-Phone: " + token + "\r\n") + "\r\n");
}

HttpAnswer httpPost(int port, const std::string& path, const std::string& body, const std::string& token) {
    return httpExchange(port, "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                                  (token.empty() ? "" : "X-Phone: " + token + "\r\n") +
                                  "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\n\r\n" + body);
}

PartyTerm::PartyTerm(const std::vector<std::string>& options) {
    std::filesystem::copy_file(HOOFBEAT_TERM, program);
    dir.addProgramFile();
    std::vector<std::string> arguments = {"--no-sound", "--party", "--party-address", "127.0.0.1"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    term =
        std::make_unique<PtyProgram>(program, arguments, 80, 25, std::vector<std::string>{"HOOFBEAT_CLOCK_SPEED=10"});
    const std::regex printed(R"(http://127\.0\.0\.1:([0-9]+)(/p/[0-9a-f]{32}/))");
    std::smatch found;
    // found points into term->output, so it must be read before the next pump appends to that
    // string. When the time runs out it is empty and the port stays 0, which the tests check
    // first.
    term->waitUntil([&] { return std::regex_search(term->output, found, printed); }, 10);
    if (!found.empty()) address = {std::stoi(found[1]), found[2]};
    term->type("\r");  // the game starts
}

bool PartyTerm::shows(const std::vector<std::string>& rows) const {
    const TerminalScreen& screen = term->terminal.screen;
    // Fewer rows than the screen has are allowed and compared from the top. Off the alternate
    // screen nothing matches.
    if (!screen.alternateScreen || static_cast<int>(rows.size()) > screen.rows) return false;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (utf8(screen.rowText(static_cast<int>(r) + 1)) != rows[r]) return false;
    return true;
}

bool PartyTerm::showsText(const std::string& words) const { return screenRows().find(words) != std::string::npos; }

std::string PartyTerm::screenRows() const {
    std::string out;
    for (int r = 1; r <= term->terminal.screen.rows; ++r) out += utf8(term->terminal.screen.rowText(r)) + "\n";
    return out;
}

}  // namespace hoofbeat::test
