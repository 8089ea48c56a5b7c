#pragma once
// Test support for party mode: hoofbeat-term --party on the loopback
// network in a pseudo-terminal, and plain HTTP requests to it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "virtual_game.h"

namespace hoofbeat::test {

struct HttpAnswer {
    int status = 0;  // 0: no answer came
    std::string body;
};

// The party's address as the terminal printed it: "http://127.0.0.1:PORT/p/SECRET/".
struct PartyAddress {
    int port = 0;
    std::string path;  // "/p/SECRET/"
};

// One request on a connection of its own to 127.0.0.1:port, sent as given,
// and the answer read until the server closes or timeoutMs pass.
HttpAnswer httpExchange(int port, const std::string& request, int timeoutMs = 5000);
HttpAnswer httpGet(int port, const std::string& path, const std::string& token = "");
HttpAnswer httpPost(int port, const std::string& path, const std::string& body, const std::string& token = "");

// hoofbeat-term --party in a folder of its own, at its first question once
// its address is known.
struct PartyTerm {
    ScratchDir dir;
    std::filesystem::path program = dir.path / "hoofbeat-term";
    std::unique_ptr<PtyProgram> term;
    PartyAddress address;

    explicit PartyTerm(const std::vector<std::string>& options);
    // Whether the game's screen shows these rows, each as wide as the screen.
    bool shows(const std::vector<std::string>& rows) const;
    bool showsText(const std::string& words) const;
    std::string screenRows() const;
};

}  // namespace hoofbeat::test
