/*
 * Settles how a game starts and puts the matching machine together. prepare() may turn a new game
 * into a resume, and start_ then steers machineOver(), which wraps the live machine for
 * journalling, replaying or resuming. startFiles_ holds the data files the game began with, while
 * before_ holds the player's files as a resume found them; abandon() writes those back when the
 * start or the resumed play fails.
 */
#include "host/journal/game_journal.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "machine/platform.h"
#include "machine/utf8_paths.h"

namespace hoofbeat {

namespace {

// Of static storage, so that it is removed however the program ends.
ScratchFolder& replayFolder() {
    static ScratchFolder folder;
    return folder;
}

}  // namespace

// A new game's journal reaches the disk only with its first key, so the one
// before can still be resumed until then.
GameJournal::GameJournal(std::string program, JournalStart start, std::string file, StartQuestion ask)
    : program_(std::move(program)),
      start_(start),
      file_(file.empty() ? std::string(journalFileName) : std::move(file)),
      ask_(std::move(ask)),
      out_(utf8Path(journalFileName), true, program_) {}

// The variable settles it only when it is exactly resume or new; any other value still asks. It
// has no effect when there is no question to ask, because that case returns first.
std::optional<StartAnswer> GameJournal::answerAboutUnfinished() {
    const std::vector<std::string> unfinished = unfinishedJournals(file_);
    if (!ask_ || unfinished.empty()) return std::nullopt;
    const char* given = std::getenv(startAnswerVariable);
    const std::string answer = given == nullptr ? "" : given;
    StartAnswer chosen = answer == "resume" ? StartAnswer::Resume : StartAnswer::NewGame;
    if (answer != "resume" && answer != "new") chosen = ask_({unfinished, unfinishedGamesText(unfinished, program_)});
    if (chosen == StartAnswer::Quit) std::exit(0);
    if (chosen == StartAnswer::Resume) {
        // Must be noted before file_ is overwritten: a journal other than the one first asked
        // about is a kept one, to be removed once its game goes on elsewhere.
        resumingKept_ = unfinished.front() != file_;
        file_ = unfinished.front();
    }
    return chosen;
}

std::optional<std::string> GameJournal::prepare() {
    std::string problem;
    if (start_ != JournalStart::Replay) {
        if (const std::optional<std::string> busy = lock_.take()) return program_ + ": " + *busy;
        finishSettingAside(std::string(journalFileName));
    }
    const std::optional<StartAnswer> answer = start_ == JournalStart::NewGame ? answerAboutUnfinished() : std::nullopt;
    // From here a chosen resume follows the same path as one asked for at the start.
    if (answer == StartAnswer::Resume) start_ = JournalStart::Resume;
    if (start_ == JournalStart::NewGame) {
        const std::optional<std::string> notice = answer ? std::nullopt : journalLeftNotice(file_, program_);
        if (notice) std::cerr << *notice << '\n';
        // Start files that cannot be read leave the game without a journal;
        // the game's start-up check says what is wrong with them.
        startFiles_ = readDataFiles(".", problem);
        if (startFiles_) {
            if (const std::optional<std::string> noRoom = journalRoomProblem(journalFileName, *startFiles_))
                return program_ + ": " + *noRoom;
        }
        return std::nullopt;
    }
    const std::string purpose = start_ == JournalStart::Resume ? "resume " : "replay ";
    JournalReading reading = readJournalFile(file_);
    if (!reading.journal) return program_ + ": cannot " + purpose + file_ + ": " + reading.problem;
    if (start_ == JournalStart::Resume && reading.journal->complete)
        return program_ + ": cannot resume " + file_ + ": its game has ended";
    if (reading.lastLineCut)
        std::cerr << program_ << ": " << file_ << ": its last line was cut short and is left out\n";
    journal_ = std::move(reading.journal);
    startFiles_ = journal_->startFiles;
    if (start_ == JournalStart::Replay) {
        if (!replayFolder().enter(*startFiles_, problem)) return program_ + ": cannot replay " + file_ + ": " + problem;
        return std::nullopt;
    }
    // The snapshot comes before any write to the folder, since abandon() can only restore what was
    // read here. The two refusals that follow drop it again, because nothing has been changed yet
    // and there is nothing to put back.
    before_ = readDataFiles(".", problem);
    if (before_) {
        if (const std::optional<std::string> changed = laterChange(*journal_, *before_)) {
            before_.reset();
            return program_ + ": cannot resume " + file_ + ": " + *changed;
        }
    }
    if (const std::optional<std::string> noRoom = journalRoomProblem(journalFileName, *startFiles_)) {
        before_.reset();
        return program_ + ": " + *noRoom;
    }
    // The write can fail between the two files, so the old ones are put back; abandon() keeps its
    // own message string, and problem still tells the first failure.
    if (!before_ || !writeDataFiles(".", *startFiles_, problem)) {
        abandon();
        return program_ + ": cannot resume " + file_ + ": " + problem;
    }
    return std::nullopt;
}

void GameJournal::abandon() {
    std::string ignored;
    if (before_) writeDataFiles(".", *before_, ignored);
}

Backend& GameJournal::machineOver(Backend& live) {
    auto mismatched = [this](const std::string& why) { mismatch(why); };
    switch (start_) {
        case JournalStart::NewGame:
            if (!startFiles_) return live;
            return journalling_.emplace(live, out_, *startFiles_, JournallingBackend::Begin::AtFirstKey);
        case JournalStart::Replay:
            return replaying_.emplace(*journal_, live, mismatched,
                                      program_ + ": the replay stops here: the journal ends before its game did");
        case JournalStart::Resume:
            break;
    }
    // The resumed game goes on in the game's own journal; a journal of
    // another game there is set aside.
    std::error_code same;
    // When the files cannot be compared, for instance because journal.hbj is missing, the result
    // is false and setAside is true.
    const bool setAside = !std::filesystem::equivalent(utf8Path(file_), utf8Path(journalFileName), same);
    resuming_.emplace(*journal_, live, mismatched, [this, setAside](double) {
        out_.begin(setAside);
        // The kept game goes on in the game's own journal, which holds all of it now.
        std::error_code ignored;
        // Until the new journal has begun without a failure, the kept one may be the only full
        // record, so it stays.
        if (resumingKept_ && out_.begun() && !out_.failed()) std::filesystem::remove(utf8Path(file_), ignored);
    });
    // The game talks to the journalling machine, which stands over the resuming one, which stands
    // over the live one.
    return journalling_.emplace(*resuming_, out_, *startFiles_, JournallingBackend::Begin::ByOwner);
}

void GameJournal::complete() {
    // Empty in a replay and in a new game whose start files could not be read.
    if (journalling_) journalling_->complete();
}

void GameJournal::mismatch(const std::string& why) {
    // This comes first because neither way out below returns. Without before_, as in a replay, it
    // does nothing.
    abandon();
    if (platform_ == nullptr) {
        std::cerr << program_ << ": " << file_ << ": " << why << '\n';
        std::exit(1);
    }
    failProgram(*platform_, file_, why);
}

}  // namespace hoofbeat
