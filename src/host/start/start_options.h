#pragma once
// host/start: what a program starts from: its options, the time of day, and typed text as the game's keys.
//
// The programs' options, read in one pass with plain loops (no recursion,
// no work beyond the length of an argument): the ones the front ends share,
// --time, --date, --resume, --replay, --help and --version, with one set of
// checks and messages, and each program's own beside them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/journal/game_journal.h"

namespace hoofbeat {

// --time S: seconds since midnight below 86400, as a plain decimal number:
// digits, then a point and digits if any.
std::optional<double> timeOfDayOption(std::string_view text);
// --date MM-DD-YYYY, as the champion records store it.
bool isDateOption(std::string_view text);

// How the options ask the game to start.
struct GameStart {
    std::optional<double> timeOfDay;
    std::optional<std::string> date;
    JournalStart journal = JournalStart::NewGame;
    std::string journalFile;  // as named; empty: the game folder's own
};

// What follows an option: nothing, always a value, or a value unless the
// next argument is another option (or there is none).
enum class OptionValue { None, Always, IfGiven };

// One option of a program's own. take gets the value, none when the option
// has none, and answers why it is refused, or nothing.
struct ProgramOption {
    std::string name;
    OptionValue value = OptionValue::None;
    std::string valueName;  // in the usage line and --help: "FILE"
    std::string help;       // the line of --help
    std::function<std::optional<std::string>(const std::optional<std::string>& value)> take;
};

// The program ends before the game starts: what it writes and its status.
struct OptionsEnd {
    int status;
    std::string out;
    std::string errors;
    bool operator==(const OptionsEnd&) const = default;
};

class StartOptions {
public:
    explicit StartOptions(std::string program) : program_(std::move(program)) {}
    // The options' rules refer to this.
    StartOptions(const StartOptions&) = delete;
    StartOptions& operator=(const StartOptions&) = delete;

    // The shared options, in the order of the usage line.
    // (--version only where there is a version to show.)
    void addHelpAndVersion(std::string summary, std::string version);
    void addTimeAndDate();
    // --resume [FILE] and --replay FILE, each named from the folder the
    // player is in, as an absolute name; replayHelp says how a replay stops.
    void addJournals(const std::string& replayHelp);
    void add(ProgramOption option) { options_.push_back(std::move(option)); }
    // An option that takes nothing and sets `on`.
    void addSwitch(std::string name, std::string help, bool& on);

    // The arguments after the program's name. Nothing: the game starts, as
    // start() says; otherwise the program ends so.
    std::optional<OptionsEnd> read(const std::vector<std::string>& arguments);
    // The same for main's arguments; an end is written out and ends the program.
    void readOrEnd(int argc, char** argv);
    [[noreturn]] static void end(const OptionsEnd& end);

    GameStart& start() { return start_; }
    std::string usage() const;
    // A value found wrong once the options are read: the reason and the usage line, status 2.
    [[noreturn]] void refuse(const std::string& why) const;

private:
    OptionsEnd refusal(const std::string& why) const;
    std::string help() const;
    std::optional<std::string> takeJournal(JournalStart start, const std::optional<std::string>& file);

    std::string program_;
    std::string summary_;
    std::string version_;
    std::vector<ProgramOption> options_;
    GameStart start_;
};

}  // namespace hoofbeat
