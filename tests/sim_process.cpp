// Runs of hoofbeat-sim as a program of its own, and limits on the process:
// POSIX only.
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "virtual_game.h"

namespace hoofbeat::test {

namespace {

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char ch : text) {
        // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
        // added and the quoting opened again: it's becomes 'it'\''s'.
        if (ch == '\'')
            out += "'\\''";
        else
            out += ch;
    }
    return out + "'";
}

}  // namespace

void limitFileSize(std::size_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

SimRun runSim(const std::filesystem::path& dir, const std::string& keys, const std::vector<std::string>& options,
              const std::string& runAs) {
    std::ofstream(dir / "keys.txt", std::ios::binary) << keys;
    // runAs goes in unquoted, so it may be a command with arguments of its own, or empty. The time
    // limit ends a run that hangs.
    std::string command = "cd " + quoted(dir.string()) + " && timeout -s KILL 60 " + runAs + " " +
                          quoted(HOOFBEAT_SIM) + " --keys keys.txt --trace trace.jsonl";
    for (const std::string& option : options) command += " " + quoted(option);
    command += " 2> errors.txt";
    int raw = std::system(command.c_str());
    SimRun run;
    // Exit statuses lie between 0 and 255, so -1 cannot be mistaken for one.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream traceIn(dir / "trace.jsonl");
    run.trace = parseLines(traceIn);
    std::ifstream errorsIn(dir / "errors.txt");
    // With NUL as the delimiter, one call reads the whole text, line breaks included.
    std::getline(errorsIn, run.errors, '\0');
    return run;
}

}  // namespace hoofbeat::test
