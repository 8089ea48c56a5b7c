#pragma once
// host/journal: a game's journal, the file it is kept in, and the machines that write, resume and replay it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/files/folder_lock.h"
#include "host/journal/data_files.h"
#include "host/journal/journal.h"
#include "host/journal/journal_file.h"
#include "host/journal/journalling_backend.h"
#include "host/journal/kept_journals.h"
#include "host/journal/replaying_backend.h"
#include "host/journal/resuming_backend.h"

namespace hoofbeat {

struct Platform;

enum class JournalStart {
    NewGame,  // journalled in the game folder's journal.hbj
    Resume,   // a journal's unfinished game taken up again, and journalled on
    Replay,   // a journal played back in a scratch folder, journalled nowhere
};

// The player's answer when a new game would start over an unfinished one.
enum class StartAnswer { Resume, NewGame, Quit };
// The games that did not end, the one Resume takes up first, and what the
// question says of them (unfinishedGamesText).
struct UnfinishedGames {
    std::vector<std::string> journals;
    std::string text;
};
// Asks it outside the game's own screens.
using StartQuestion = std::function<StartAnswer(const UnfinishedGames& unfinished)>;
// HOOFBEAT_START=resume or =new answers it beforehand, for scripts and tests.
inline constexpr const char* startAnswerVariable = "HOOFBEAT_START";

// What a front end does about journals, over whatever live machine it has:
//
//     GameJournal journal("hoofbeat", start, file);
//     if (auto report = journal.prepare()) ...report it, status 1
//     ...open the live machine; if it fails, journal.abandon()
//     Platform platform = makePlatform(journal.machineOver(live));
//     journal.attach(platform);
//     ...runGame, then journal.complete() and endProgram(platform, 0)
//
// It works in the current folder, the game folder.
class GameJournal {
public:
    // file: the journal to resume or replay; empty, the game folder's own.
    // A new game over an unfinished journal asks the question; without one
    // it only says on standard error what it found.
    GameJournal(std::string program, JournalStart start, std::string file, StartQuestion ask = {});
    GameJournal(const GameJournal&) = delete;
    GameJournal& operator=(const GameJournal&) = delete;

    // Before the live machine opens: a new game or a resume takes the game
    // folder for itself; a new game asks what to do with an unfinished one
    // (Quit ends the program, status 0) or says on standard error what it
    // found of the last one; a resume reads its journal, checks that no later
    // game changed the data files and puts the start files in place; a
    // replay reads its journal and moves to a scratch folder with them.
    // Nothing, or the one-line report when the start cannot be made, and
    // then nothing is changed.
    std::optional<std::string> prepare();
    // The live machine did not open: the player's files go back as they were.
    void abandon();
    // The machine for the game, over the live one; it lives as long as this.
    Backend& machineOver(Backend& live);
    // Where a journal that turns out not to fit its start files ends the game.
    void attach(Platform& platform) { platform_ = &platform; }
    // The game has ended normally.
    void complete();

private:
    [[noreturn]] void mismatch(const std::string& why);
    // A new game over an unfinished journal: what the player chose, nothing
    // when there is none or nobody to ask.
    std::optional<StartAnswer> answerAboutUnfinished();

    std::string program_;
    JournalStart start_;
    std::string file_;
    StartQuestion ask_;
    FolderLock lock_;
    std::optional<Journal> journal_;
    std::optional<DataFiles> startFiles_;  // a new game's, or the journal's
    std::optional<DataFiles> before_;      // the player's, before a resume
    JournalFile out_;
    std::optional<ResumingBackend> resuming_;
    std::optional<ReplayingBackend> replaying_;
    std::optional<JournallingBackend> journalling_;
    Platform* platform_ = nullptr;
    bool resumingKept_ = false;  // a game kept beside the journal, chosen at the question
};

}  // namespace hoofbeat
