// The game on a virtual machine: keys from a file, a virtual clock, a
// recording printer and a JSON Lines trace of everything shown and played.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "backends/virtual/virtual_backend.h"
#include "core/game.h"
#include "host/data_files.h"
#include "host/journal.h"
#include "host/journalling_backend.h"
#include "host/resuming_backend.h"
#include "host/transcript.h"
#include "machine/safe_files.h"
#include "start_options.h"

namespace {

constexpr const char* usage =
    "usage: hoofbeat-sim [--time S] [--date MM-DD-YYYY] [--keys FILE] [--trace FILE] [--no-trace] [--frames DIR] "
    "[--printer-fail N[,N...]] [--journal FILE] [--resume FILE] [--transcript FILE]";

[[noreturn]] void badOptions(const std::string& why) {
    std::cerr << "hoofbeat-sim: " << why << '\n' << usage << '\n';
    std::exit(2);
}

[[noreturn]] void cannot(const std::string& what) {
    std::cerr << "hoofbeat-sim: " << what << '\n';
    std::exit(1);
}

// The journal to resume, read and checked, its start files in place of the
// folder's; what the folder held before is kept in `before`, to be put back
// if the journal turns out not to fit.
hoofbeat::Journal prepareResume(const std::string& file, hoofbeat::DataFiles& before) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) badOptions("cannot read --resume file: " + file);
    hoofbeat::JournalReading reading = hoofbeat::readJournalFile(file);
    if (!reading.journal) cannot("cannot resume " + file + ": " + reading.problem);
    if (reading.journal->complete) cannot("cannot resume " + file + ": its game has ended");
    if (reading.lastLineCut) std::cerr << "hoofbeat-sim: " << file << ": its last line was cut short and is left out\n";
    std::string problem;
    std::optional<hoofbeat::DataFiles> files = hoofbeat::readDataFiles(".", problem);
    if (!files || !hoofbeat::writeDataFiles(".", reading.journal->startFiles, problem))
        cannot("cannot resume " + file + ": " + problem);
    before = std::move(*files);
    return std::move(*reading.journal);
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

// A line feed is the Enter key; a key file saved with CR LF line ends (as a
// Windows editor saves it) has one Enter at each line end all the same.
std::vector<unsigned char> keysOf(std::istream& in) {
    std::vector<unsigned char> keys;
    for (std::istreambuf_iterator<char> at(in), end; at != end; ++at) {
        const auto key = static_cast<unsigned char>(*at);
        if (key == '\n' && !keys.empty() && keys.back() == '\r') keys.pop_back();
        keys.push_back(key);
    }
    return keys;
}

std::vector<unsigned char> readKeys(const std::string& name) {
    if (name == "-") return keysOf(std::cin);
    std::ifstream in(name, std::ios::binary);
    if (!in) badOptions("cannot read --keys file: " + name);
    return keysOf(in);
}

}  // namespace

int main(int argc, char** argv) {
    // The trace and the keys are bytes, whatever the system's text line ends.
    hoofbeat::standardStreamsAsBytes();
    hoofbeat::VirtualMachineSetup setup;
    std::string keysFile = "-";
    std::string traceFile;
    std::string journalFile;
    std::string resumeFile;
    bool timeOrDateGiven = false;
    std::string transcriptFile;
    bool noTrace = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--no-trace") {
            noTrace = true;
            continue;
        }
        constexpr std::string_view withValue[] = {"--time",   "--date",    "--keys",         "--trace", "--transcript",
                                                  "--frames", "--journal", "--printer-fail", "--resume"};
        if (std::find(std::begin(withValue), std::end(withValue), option) == std::end(withValue)) {
            badOptions("unknown option " + option);
        }
        if (i + 1 >= argc) badOptions("missing value for " + option);
        std::string value = argv[++i];
        if (option == "--time") {
            setup.timeOfDay = parseTime(value);
            timeOrDateGiven = true;
        } else if (option == "--date") {
            if (!hoofbeat::isDateOption(value)) badOptions("bad --date: " + value);
            setup.date = value;
            timeOrDateGiven = true;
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
        } else if (option == "--journal") {
            journalFile = value;
        } else if (option == "--resume") {
            resumeFile = value;
        }
    }
    if (!resumeFile.empty() && timeOrDateGiven) badOptions("--time and --date come from the journal with --resume");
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

    hoofbeat::DataFiles before;
    std::optional<hoofbeat::Journal> resumed;
    if (!resumeFile.empty()) {
        resumed = prepareResume(resumeFile, before);
        setup.timeOfDay = resumed->timeOfDay.value_or(setup.timeOfDay);
        setup.date = resumed->dates.back().date;
    }
    std::optional<hoofbeat::DataFiles> startFiles;
    if (resumed) {
        startFiles = resumed->startFiles;
    } else if (!journalFile.empty()) {
        std::string problem;
        startFiles = hoofbeat::readDataFiles(".", problem);
        if (!startFiles) cannot("cannot write a journal: " + problem);
    }

    // The machine: the virtual one, under a replay of the journal resumed,
    // under the journal being written.
    hoofbeat::VirtualBackend virtualMachine(std::move(setup));
    hoofbeat::Backend* machine = &virtualMachine;
    hoofbeat::Platform* platform = nullptr;
    std::optional<hoofbeat::JournalFile> journal;
    if (!journalFile.empty()) journal.emplace(journalFile, false);
    std::optional<hoofbeat::ResumingBackend> resuming;
    if (resumed) {
        auto mismatch = [&](const std::string& why) {
            std::string ignored;
            hoofbeat::writeDataFiles(".", before, ignored);
            hoofbeat::failProgram(*platform, resumeFile, why);
        };
        // The virtual clock simply goes on from the replay's.
        auto handOver = [&](double gameClock) {
            virtualMachine.sleepUntil(gameClock);
            if (journal) journal->begin(false);
        };
        machine = &resuming.emplace(*resumed, virtualMachine, mismatch, handOver);
    }
    std::optional<hoofbeat::JournallingBackend> journalling;
    if (journal) {
        machine = &journalling.emplace(*machine, *journal, *startFiles, false);
        if (!resumed) journal->begin(false);
    }

    hoofbeat::Platform machinePlatform = hoofbeat::makePlatform(*machine);
    platform = &machinePlatform;
    machinePlatform.trace = trace;
    machinePlatform.listener = transcript.get();
    auto game = std::make_unique<hoofbeat::Game>(machinePlatform);
    hoofbeat::runGame(*game);
    if (journalling) journalling->complete();
    hoofbeat::endProgram(machinePlatform, 0);
}
