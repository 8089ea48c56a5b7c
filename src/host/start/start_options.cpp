/*
 * Reads a command line against a list of options, and either fills in the start settings or ends
 * the program with a text and a status. The add functions register the options in the order usage
 * and help show them, each with an action that returns nothing or the reason for a refusal. read()
 * finds the options and runs their actions; readOrEnd() prints an ending and exits. Options must
 * be added before reading, and the object must stay in place until then, since some actions hold
 * its address.
 */
#include "host/start/start_options.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "machine/utf8_paths.h"

namespace hoofbeat {

namespace {

// What --version says after the version: whose the game is and what anyone may do with it.
constexpr std::string_view licenceNotice =
    "Copyright (C) 2026 HOOFBEAT developers\n"
    "License GPLv2+: GNU GPL version 2 or later <https://www.gnu.org/licenses/old-licenses/gpl-2.0.html>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Empty text is refused, which is why timeOfDayOption takes neither ".5" nor "5.".
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A two-digit number from low to high.
bool twoDigitsWithin(std::string_view text, int low, int high) {
    if (text.size() != 2 || !allDigits(text)) return false;
    const int value = (text[0] - '0') * 10 + (text[1] - '0');
    return value >= low && value <= high;
}

std::string valueShown(const ProgramOption& option) {
    switch (option.value) {
        case OptionValue::None:
            return "";
        case OptionValue::Always:
            return " " + option.valueName;
        case OptionValue::IfGiven:
            return " [" + option.valueName + "]";
    }
    return "";
}

}  // namespace

// Checking for digits first keeps out the signs, exponents and words such as "inf" that strtod
// would accept.
std::optional<double> timeOfDayOption(std::string_view text) {
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    if (!allDigits(whole) || (point != std::string_view::npos && !allDigits(text.substr(point + 1))))
        return std::nullopt;
    // A whole part of more than five digits is 86400 or more, however long.
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
    // Zeros in front do not count: "0000086399" has five digits here, and "000" has none left.
    if (whole.size() > 5) return std::nullopt;
    const double value = std::strtod(std::string(text).c_str(), nullptr);
    // Tests the converted value, so 86399 with a long enough run of nines after the point, which
    // rounds up to 86400, is refused too.
    if (!(value < 86400)) return std::nullopt;
    return value;
}

bool isDateOption(std::string_view text) {
    // These checks come first because the month indexes monthDays below and std::stoi needs
    // digits.
    if (text.size() != 10 || text[2] != '-' || text[5] != '-' || !twoDigitsWithin(text.substr(0, 2), 1, 12) ||
        !allDigits(text.substr(6)))
        return false;
    // A day the calendar has: February's 29th only in a leap year.
    const int month = (text[0] - '0') * 10 + (text[1] - '0');
    const int year = std::stoi(std::string(text.substr(6)));
    // 2000 is a leap year and 2100 is not, so 02-29-2100 is refused.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int days = monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return twoDigitsWithin(text.substr(3, 2), 1, days);
}

// The null action marks these two as answered by read() itself, which must not call it.
void StartOptions::addHelpAndVersion(std::string summary, std::string version) {
    summary_ = std::move(summary);
    version_ = std::move(version);
    // These two end the program where they stand, so they take nothing.
    add({"--help", OptionValue::None, "", "show this and end", nullptr});
    // A program without a version of its own answers --help alone.
    if (!version_.empty()) add({"--version", OptionValue::None, "", "show the version and end", nullptr});
}

void StartOptions::addTimeAndDate() {
    add({"--time", OptionValue::Always, "S", "the time of day at start in seconds (the seed)",
         [this](const std::optional<std::string>& value) -> std::optional<std::string> {
             // A value is present here, because read() refuses an Always option without one. The
             // test below is for an empty optional, so a time of 0, midnight, is accepted.
             start_.timeOfDay = timeOfDayOption(*value);
             if (!start_.timeOfDay) return "bad --time: " + *value;
             return std::nullopt;
         }});
    add({"--date", OptionValue::Always, "MM-DD-YYYY", "today's date, as the champion records keep it",
         [this](const std::optional<std::string>& value) -> std::optional<std::string> {
             if (!isDateOption(*value)) return "bad --date: " + *value;
             start_.date = *value;
             return std::nullopt;
         }});
}

// Keep --replay right after --resume: usage() shows them as a pair only when they are neighbours.
void StartOptions::addJournals(const std::string& replayHelp) {
    add({"--resume", OptionValue::IfGiven, "FILE", "take up the unfinished game of a journal (journal.hbj)",
         [this](const std::optional<std::string>& file) { return takeJournal(JournalStart::Resume, file); }});
    add({"--replay", OptionValue::Always, "FILE", "play a journal back; " + replayHelp,
         [this](const std::optional<std::string>& file) { return takeJournal(JournalStart::Replay, file); }});
}

// The option can only turn the switch on, and on must outlive the reading.
void StartOptions::addSwitch(std::string name, std::string help, bool& on) {
    add({std::move(name), OptionValue::None, "", std::move(help), [&on](const std::optional<std::string>&) {
             on = true;
             return std::optional<std::string>();
         }});
}

std::optional<std::string> StartOptions::takeJournal(JournalStart start, const std::optional<std::string>& file) {
    const std::string option = start == JournalStart::Resume ? "--resume" : "--replay";
    // The same option may be repeated, and the last one counts.
    if (start_.journal != JournalStart::NewGame && start_.journal != start) return "one of --resume and --replay";
    start_.journal = start;
    // Cleared so that a bare --resume after "--resume FILE" does not keep the earlier name.
    start_.journalFile.clear();
    if (!file) return std::nullopt;
    // An empty journalFile is what a bare --resume leaves, so an empty name must not pass for one.
    if (file->empty()) return "empty file name for " + option;
    // The game moves to its own folder before it reads the journal.
    std::error_code error;
    start_.journalFile = utf8Name(std::filesystem::absolute(utf8Path(*file), error));
    if (error) return option + " " + *file + ": " + error.message();
    return std::nullopt;
}

std::optional<OptionsEnd> StartOptions::read(const std::vector<std::string>& arguments) {
    // --help and --version answer once every option is known to be one: an
    // unknown option anywhere is refused all the same.
    std::optional<OptionsEnd> answer;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        const auto option =
            std::find_if(options_.begin(), options_.end(), [&](const ProgramOption& o) { return o.name == name; });
        if (option == options_.end()) return refusal("unknown option " + name);
        // The first of --help and --version gives the answer.
        if (name == "--help" && !option->take && !answer) answer = OptionsEnd{0, help(), ""};
        if (name == "--version" && !option->take && !answer)
            answer = OptionsEnd{0, program_ + " " + version_ + "\n" + std::string(licenceNotice), ""};
        std::optional<std::string> value;
        if (option->value == OptionValue::Always) {
            if (i + 1 == arguments.size()) return refusal("missing value for " + name);
            // Takes the next argument whatever it looks like: "--replay --help" means a file named
            // "--help".
            value = arguments[++i];
        } else if (option->value == OptionValue::IfGiven && i + 1 < arguments.size() &&
                   !arguments[i + 1].starts_with("--")) {
            // An argument beginning with "--" is left as the next option, so a file of such a name
            // has to be given as "./--name".
            value = arguments[++i];
        }
        // Once there is an answer no action runs, so later values go unchecked. They were still
        // consumed above, so they are not mistaken for options.
        if (answer) continue;
        if (const std::optional<std::string> why = option->take(value)) return refusal(*why);
    }
    if (answer) return answer;
    // Checked after the loop, so the order of the options makes no difference.
    if (start_.journal != JournalStart::NewGame && (start_.timeOfDay || start_.date)) {
        return refusal(std::string("--time and --date come from the journal with ") +
                       (start_.journal == JournalStart::Resume ? "--resume" : "--replay"));
    }
    return std::nullopt;
}

void StartOptions::readOrEnd(int argc, char** argv) {
    // Skips the program's name; with argc 0 the range is empty.
    const std::optional<OptionsEnd> ending = read(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    if (ending) end(*ending);
}

void StartOptions::end(const OptionsEnd& end) {
    std::cout << end.out << std::flush;
    std::cerr << end.errors;
    // std::exit does not return and does not destroy the callers' local objects.
    std::exit(end.status);
}

void StartOptions::refuse(const std::string& why) const { end(refusal(why)); }

std::string StartOptions::usage() const {
    std::string line = "usage: " + program_;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const ProgramOption& option = options_[i];
        // The two journals exclude each other, and the line says so.
        const bool pairedWithNext =
            option.name == "--resume" && i + 1 < options_.size() && options_[i + 1].name == "--replay";
        // The pair comes out as "[--resume [FILE] | --replay FILE]".
        line += " [" + option.name + valueShown(option);
        if (pairedWithNext) {
            ++i;
            line += " | " + options_[i].name + valueShown(options_[i]);
        }
        line += "]";
    }
    return line;
}

OptionsEnd StartOptions::refusal(const std::string& why) const {
    // A refusal goes to the error stream with status 2, while help and version go to standard
    // output with 0.
    return {2, "", program_ + ": " + why + "\n" + usage() + "\n"};
}

std::string StartOptions::help() const {
    // The width must cover every option, or the unsigned subtraction below would wrap. If "--date
    // MM-DD-YYYY" is the widest at 17, "--time S" gets 17 + 2 - 8 = 11 blanks.
    std::size_t width = 0;
    for (const ProgramOption& option : options_)
        width = std::max(width, option.name.size() + valueShown(option).size());
    std::string text = usage() + "\n\n" + summary_ + "\n";
    for (const ProgramOption& option : options_) {
        const std::string shown = option.name + valueShown(option);
        text += "  " + shown + std::string(width + 2 - shown.size(), ' ') + option.help + "\n";
    }
    return text;
}

}  // namespace hoofbeat
