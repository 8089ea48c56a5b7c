/*
 * Runs a Game in the test's own process and turns its trace into events to check. The constructor
 * hands the keys to the backend, makes the platform from that, and only then the game. The
 * platform traces into a string, which trace() parses afresh at each call, so results taken
 * earlier don't change. The rest serves files, scratch folders and ready-made keys.
 */
#include "virtual_game.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "machine/program_file.h"

namespace hoofbeat::test {

std::vector<Json> parseLines(std::istream& in) {
    std::vector<Json> events;
    std::string line;
    while (std::getline(in, line)) {
        Json event;
        if (!parseJson(line, event)) {
            // An unreadable line still becomes an event, named so that it shows up in a comparison
            // instead of dropping out.
            event.value = Json::Object{{"ev", Json{std::string("unreadable trace line: ") + line}}};
        }
        events.push_back(std::move(event));
    }
    return events;
}

namespace {

VirtualMachineSetup withKeys(const std::string& keys, VirtualMachineSetup setup) {
    setup.keys.assign(keys.begin(), keys.end());
    return setup;
}

}  // namespace

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> fileBytes(const std::filesystem::path& path) {
    const std::string text = fileText(path);
    return {text.begin(), text.end()};
}

VirtualGame::VirtualGame(const std::string& keys, VirtualMachineSetup setup)
    : backend(withKeys(keys, std::move(setup))), platform(makePlatform(backend)) {
    // Set before the Game is made, so that anything its constructor traces is kept.
    platform.trace = &traceText;
    game = std::make_unique<Game>(platform);
}

std::vector<Json> VirtualGame::trace() const {
    std::istringstream in(traceText.str());
    return parseLines(in);
}

std::string VirtualGame::row(int row) const { return rowText(platform.text, row); }

std::vector<Json> eventsOf(const std::vector<Json>& trace, const std::string& ev) {
    std::vector<Json> out;
    for (const Json& event : trace) {
        if (event.has("ev") && event["ev"].str() == ev) out.push_back(event);
    }
    return out;
}

ScratchDir::ScratchDir() {
    std::random_device seed;
    path =
        std::filesystem::temp_directory_path() / ("hoofbeat-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The owner's rights are added back first, since a folder without write permission could not
    // be emptied. The error_code forms keep a failure here from throwing out of the destructor.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

void ScratchDir::addProgramFile() const { std::ofstream(path / programFileName) << "program\n"; }

std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string payingCardKeys() {
    std::string keys = "nc  1\n2\nann\nbob\nv n";
    // Each player bets 2 dollars on each of the eight horses, and the empty line after the eighth
    // bet ends that player's turn.
    for (int p = 0; p < 2; ++p) {
        for (int horse = 1; horse <= 8; ++horse) keys += "2\n" + std::to_string(horse) + "\nw\n";
        keys += "\n";
    }
    return keys + "   y  ";
}

}  // namespace hoofbeat::test
