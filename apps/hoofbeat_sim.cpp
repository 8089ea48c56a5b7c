// The game on a virtual machine: keys from a file, a virtual clock, a
// recording printer and a JSON Lines trace of everything shown and played.
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "core/game.h"
#include "host/transcript.h"
#include "platform/virtual/virtual_backend.h"
#include "start_options.h"

namespace {

constexpr const char* usage =
    "usage: hoofbeat-sim [--time S] [--date MM-DD-YYYY] [--keys FILE] [--trace FILE] [--no-trace] [--frames DIR] "
    "[--printer-fail N[,N...]] [--transcript FILE]";

[[noreturn]] void badOptions(const std::string& why) {
    std::cerr << "hoofbeat-sim: " << why << '\n' << usage << '\n';
    std::exit(2);
}

double parseTime(const std::string& text) {
    const std::optional<double> value = hoofbeat::timeOfDayOption(text);
    if (!value) badOptions("bad --time: " + text);
    return *value;
}

std::set<int> parsePrinterFails(const std::string& text) {
    std::set<int> ops;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int op = 0;
        auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), op);
        if (item.empty() || ec != std::errc() || ptr != item.data() + item.size() || op < 1) {
            badOptions("bad --printer-fail: " + text);
        }
        ops.insert(op);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ops;
}

std::vector<unsigned char> readKeys(const std::string& name) {
    if (name == "-") return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::ifstream in(name, std::ios::binary);
    if (!in) badOptions("cannot read --keys file: " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    hoofbeat::VirtualMachineSetup setup;
    std::string keysFile = "-";
    std::string traceFile;
    std::string transcriptFile;
    bool noTrace = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--no-trace") {
            noTrace = true;
            continue;
        }
        if (i + 1 >= argc) badOptions("missing value for " + option);
        std::string value = argv[++i];
        if (option == "--time") {
            setup.timeOfDay = parseTime(value);
        } else if (option == "--date") {
            if (!hoofbeat::isDateOption(value)) badOptions("bad --date: " + value);
            setup.date = value;
        } else if (option == "--keys") {
            keysFile = value;
        } else if (option == "--trace") {
            traceFile = value;
        } else if (option == "--transcript") {
            transcriptFile = value;
        } else if (option == "--frames") {
            std::error_code error;
            std::filesystem::create_directories(value, error);
            if (error || !std::filesystem::is_directory(value)) badOptions("cannot use --frames folder: " + value);
            setup.framesDir = value;
        } else if (option == "--printer-fail") {
            setup.failingPrinterOps = parsePrinterFails(value);
        } else {
            badOptions("unknown option " + option);
        }
    }
    setup.keys = readKeys(keysFile);

    std::ofstream traceOut;
    std::ostream* trace = &std::cout;
    // A trace nobody reads is not built at all.
    std::error_code notNull;
    if (noTrace || (!traceFile.empty() && std::filesystem::canonical(traceFile, notNull) == "/dev/null")) {
        trace = nullptr;
    } else if (!traceFile.empty()) {
        traceOut.open(traceFile, std::ios::binary | std::ios::trunc);
        if (!traceOut) badOptions("cannot write --trace file: " + traceFile);
        trace = &traceOut;
    }

    std::ofstream transcriptOut;
    std::unique_ptr<hoofbeat::Transcript> transcript;
    if (!transcriptFile.empty()) {
        transcriptOut.open(transcriptFile, std::ios::binary | std::ios::trunc);
        if (!transcriptOut) badOptions("cannot write --transcript file: " + transcriptFile);
        transcript = std::make_unique<hoofbeat::Transcript>(transcriptOut, false);
    }

    hoofbeat::VirtualBackend backend(std::move(setup));
    hoofbeat::Platform platform = hoofbeat::makePlatform(backend);
    platform.trace = trace;
    platform.listener = transcript.get();
    auto game = std::make_unique<hoofbeat::Game>(platform);
    hoofbeat::runGame(*game);
    hoofbeat::endProgram(platform, 0);
}
