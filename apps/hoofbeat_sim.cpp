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
#include "game/core/game.h"
#include "host/files/folder_lock.h"
#include "host/journal/data_files.h"
#include "host/journal/journal.h"
#include "host/journal/journal_file.h"
#include "host/journal/journalling_backend.h"
#include "host/journal/resuming_backend.h"
#include "host/listening/transcript.h"
#include "host/start/start_options.h"
#include "machine/safe_files.h"
#include "machine/utf8_paths.h"

namespace {

// Ends the program with status 1 and one line on standard error. Since it never returns, the code
// after a failed check can use the checked value without an else.
[[noreturn]] void cannot(const std::string& what) {
    std::cerr << "hoofbeat-sim: " << what << '\n';
    std::exit(1);
}

// The journal to resume, read and checked, its start files in place of the
// folder's, unless a later game changed them or the journal to write has no
// room; what the folder held before is kept in `before`, to be put back if
// the journal turns out not to fit.
hoofbeat::Journal prepareResume(const hoofbeat::StartOptions& options, const std::string& file,
                                const std::optional<std::string>& journalFile, hoofbeat::DataFiles& before) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(hoofbeat::utf8Path(file), error))
        options.refuse("cannot read --resume file: " + file);
    hoofbeat::JournalReading reading = hoofbeat::readJournalFile(file);
    if (!reading.journal) cannot("cannot resume " + file + ": " + reading.problem);
    if (reading.journal->complete) cannot("cannot resume " + file + ": its game has ended");
    if (reading.lastLineCut) std::cerr << "hoofbeat-sim: " << file << ": its last line was cut short and is left out\n";
    std::string problem;
    std::optional<hoofbeat::DataFiles> files = hoofbeat::readDataFiles(".", problem);
    if (files) {
        if (const std::optional<std::string> changed = hoofbeat::laterChange(*reading.journal, *files))
            cannot("cannot resume " + file + ": " + *changed);
    }
    if (journalFile) {
        if (auto noRoom = hoofbeat::journalRoomProblem(*journalFile, reading.journal->startFiles)) cannot(*noRoom);
    }
    if (!files || !hoofbeat::writeDataFiles(".", reading.journal->startFiles, problem))
        cannot("cannot resume " + file + ": " + problem);
    before = std::move(*files);
    return std::move(*reading.journal);
}

// Printer operations by number, or nothing when the list is not one.
std::optional<std::set<int>> parsePrinterFails(const std::string& text) {
    // A set, so order and repeats do not matter: "3,1,3" gives {1, 3}.
    std::set<int> ops;
    std::size_t start = 0;
    // The test is <= so that a comma at the end still yields an item: for "2," the second round
    // starts at 2, the length of the text, finds an empty item and refuses the list. An empty text
    // is refused the same way in the first round.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int op = 0;
        auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), op);
        // A number too large for an int sets `ec`, as do a leading space or plus sign; "3x" stops
        // `ptr` short of the end; 0 and negative numbers parse but are below the first operation,
        // 1.
        if (item.empty() || ec != std::errc() || ptr != item.data() + item.size() || op < 1) return std::nullopt;
        ops.insert(op);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ops;
}

// The most keys a key file may hold: fifty times the longest card's, so
// that no key file a card can use is refused, while an endless stream
// (/dev/zero) is refused at once rather than filling the memory.
constexpr std::size_t mostKeys = 50 * hoofbeat::largestCardKeys;

// A line feed is the Enter key; a key file saved with CR LF line ends (as a
// Windows editor saves it) has one Enter at each line end all the same.
// Nothing when the file holds more than mostKeys bytes.
std::optional<std::vector<unsigned char>> keysOf(std::istream& in) {
    std::vector<unsigned char> keys;
    std::size_t read = 0;
    for (std::istreambuf_iterator<char> at(in), end; at != end; ++at) {
        if (++read > mostKeys) return std::nullopt;
        const auto key = static_cast<unsigned char>(*at);
        if (key == '\n' && !keys.empty() && keys.back() == '\r') keys.pop_back();
        keys.push_back(key);
    }
    return keys;
}

std::vector<unsigned char> readKeys(const hoofbeat::StartOptions& options, const std::string& name) {
    std::ifstream file;
    if (name != "-") {
        file.open(hoofbeat::utf8Path(name), std::ios::binary);
        if (!file) options.refuse("cannot read --keys file: " + name);
    }
    std::optional<std::vector<unsigned char>> keys = keysOf(name == "-" ? std::cin : file);
    if (!keys)
        options.refuse("--keys file " + name + " holds more than " + std::to_string(mostKeys) +
                       " keys, more than any card can take");
    return std::move(*keys);
}

}  // namespace

int main(int argc, char** argv) {
    // The trace and the keys are bytes, whatever the system's text line ends.
    hoofbeat::standardStreamsAsBytes();
    hoofbeat::VirtualMachineSetup setup;
    std::string keysFile = "-";
    std::optional<std::string> traceFile;
    std::optional<std::string> journalFile;
    std::optional<std::string> transcriptFile;
    bool noTrace = false;
    hoofbeat::StartOptions options("hoofbeat-sim");
    hoofbeat::GameStart& start = options.start();
    auto fileOption = [&options](std::string name, std::string valueName, std::string help, auto take) {
        options.add({std::move(name), hoofbeat::OptionValue::Always, std::move(valueName), std::move(help),
                     [take](const std::optional<std::string>& value) { return take(*value); }});
    };
    options.addTimeAndDate();
    fileOption("--keys", "FILE", "the keys, a byte a key press (- for standard input)", [&](const std::string& file) {
        keysFile = file;
        return std::optional<std::string>();
    });
    fileOption("--trace", "FILE", "where the trace goes (standard output)", [&](const std::string& file) {
        traceFile = file;
        return std::optional<std::string>();
    });
    options.addSwitch("--no-trace", "build and write no trace, for speed", noTrace);
    fileOption("--frames", "DIR", "a PBM picture of the graphics screen at every pause",
               [&](const std::string& folder) -> std::optional<std::string> {
                   std::error_code error;
                   const std::filesystem::path path = hoofbeat::utf8Path(folder);
                   std::filesystem::create_directories(path, error);
                   if (error || !std::filesystem::is_directory(path, error))
                       return "cannot use --frames folder: " + folder;
                   setup.framesDir = path;
                   return std::nullopt;
               });
    fileOption("--printer-fail", "N[,N...]", "printer operations N, ... fail, each once",
               [&](const std::string& list) -> std::optional<std::string> {
                   std::optional<std::set<int>> ops = parsePrinterFails(list);
                   if (!ops) return "bad --printer-fail: " + list;
                   setup.failingPrinterOps = std::move(*ops);
                   return std::nullopt;
               });
    fileOption("--journal", "FILE", "write the run's journal",
               [&](const std::string& file) -> std::optional<std::string> {
                   // An empty name is no file; the journal would be lost without a word.
                   if (file.empty()) return "cannot write --journal file: ";
                   journalFile = file;
                   return std::nullopt;
               });
    fileOption("--resume", "FILE", "play a journal's keys on its start files first", [&](const std::string& file) {
        start.journal = hoofbeat::JournalStart::Resume;
        start.journalFile = file;
        return std::optional<std::string>();
    });
    fileOption("--transcript", "FILE", "write the screen-reader transcript", [&](const std::string& file) {
        transcriptFile = file;
        return std::optional<std::string>();
    });
    options.addHelpAndVersion("HOOFBEAT on a virtual machine: the game in this folder, its keys from a file.", "");
    options.readOrEnd(argc, argv);
    if (start.timeOfDay) setup.timeOfDay = *start.timeOfDay;
    if (start.date) setup.date = *start.date;
    setup.keys = readKeys(options, keysFile);
    hoofbeat::FolderLock folderLock;
    if (const std::optional<std::string> busy = folderLock.take()) cannot(*busy);
    const bool resume = start.journal == hoofbeat::JournalStart::Resume;

    std::ofstream traceOut;
    std::ostream* trace = &std::cout;
    // A trace nobody reads is not built at all.
    std::error_code notNull;
    if (noTrace || (traceFile && std::filesystem::canonical(hoofbeat::utf8Path(*traceFile), notNull) == "/dev/null")) {
        trace = nullptr;
    } else if (traceFile) {
        traceOut.open(hoofbeat::utf8Path(*traceFile), std::ios::binary | std::ios::trunc);
        if (!traceOut) options.refuse("cannot write --trace file: " + *traceFile);
        trace = &traceOut;
    }

    std::ofstream transcriptOut;
    std::unique_ptr<hoofbeat::Transcript> transcript;
    if (transcriptFile) {
        transcriptOut.open(hoofbeat::utf8Path(*transcriptFile), std::ios::binary | std::ios::trunc);
        if (!transcriptOut) options.refuse("cannot write --transcript file: " + *transcriptFile);
        transcript = std::make_unique<hoofbeat::Transcript>(transcriptOut, false);
    }

    hoofbeat::DataFiles before;
    std::optional<hoofbeat::Journal> resumed;
    if (resume) {
        resumed = prepareResume(options, start.journalFile, journalFile, before);
        setup.timeOfDay = resumed->timeOfDay.value_or(setup.timeOfDay);
        setup.date = resumed->dates.back().date;
    }
    std::optional<hoofbeat::DataFiles> startFiles;
    if (resumed) {
        startFiles = resumed->startFiles;
    } else if (journalFile) {
        std::string problem;
        startFiles = hoofbeat::readDataFiles(".", problem);
        if (!startFiles) cannot("cannot write a journal: " + problem);
        if (auto noRoom = hoofbeat::journalRoomProblem(*journalFile, *startFiles)) cannot(*noRoom);
    }

    // The machine: the virtual one, under a replay of the journal resumed,
    // under the journal being written.
    hoofbeat::VirtualBackend virtualMachine(std::move(setup));
    hoofbeat::Backend* machine = &virtualMachine;
    hoofbeat::Platform* platform = nullptr;
    std::optional<hoofbeat::JournalFile> journal;
    if (journalFile) journal.emplace(hoofbeat::utf8Path(*journalFile), false, "hoofbeat-sim");
    std::optional<hoofbeat::ResumingBackend> resuming;
    if (resumed) {
        auto mismatch = [&](const std::string& why) {
            std::string ignored;
            hoofbeat::writeDataFiles(".", before, ignored);
            hoofbeat::failProgram(*platform, start.journalFile, why);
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
        using Begin = hoofbeat::JournallingBackend::Begin;
        machine = &journalling.emplace(*machine, *journal, *startFiles, resumed ? Begin::ByOwner : Begin::AtTimeOfDay);
    }

    hoofbeat::Platform machinePlatform = hoofbeat::makePlatform(*machine);
    platform = &machinePlatform;
    machinePlatform.program = "hoofbeat-sim";
    machinePlatform.trace = trace;
    machinePlatform.listener = transcript.get();
    auto game = std::make_unique<hoofbeat::Game>(machinePlatform);
    hoofbeat::runGame(*game);
    if (journalling) journalling->complete();
    hoofbeat::endProgram(machinePlatform, 0);
}
