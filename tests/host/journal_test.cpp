/*
 * Checks the journal that lets a stopped game be taken up again, from its text format to the
 * machines that write and replay it. The format tests build text with the same line functions the
 * game uses and read it back with readJournal. The file tests follow a journal through being
 * begun, set aside under a number and found again. The last tests run a game's calls through
 * ResumingBackend, which answers from a journal until its keys run out, and JournallingBackend,
 * which records a machine's answers. Virtual or recording machines stand in for the real one, so
 * times and keys are exact.
 */
#include "host/journal/journal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host/journal/data_files.h"
#include "host/journal/journal_file.h"
#include "host/journal/journalling_backend.h"
#include "host/journal/kept_journals.h"
#include "host/journal/resuming_backend.h"
#include "machine/utf8_paths.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

using test::fileText;

// The counter is an int because a char could not reach 256 and the loop would not end.
std::string everyByte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// A journal with an entry of every kind, as its lines.
struct Written {
    // Both members describe the same game, entry for entry; a test may compare the reading of text
    // with journal.
    Journal journal;
    std::string text;
};

// Builds the journal and its text side by side, so an entry added to one must be added to the
// other at the matching place. The number before a date counts the keys that come before it:
// 12-25-2026 has 2, so its line stands between the second and the third key.
Written journalOfEveryKind(const DataFiles& files) {
    Written w;
    w.journal.startFiles = files;
    w.journal.dates = {{0, "12-24-2026"}, {2, "12-25-2026"}};
    w.journal.timeOfDay = 86399.123456789;
    w.journal.display = 'h';
    // Two keys share the time 16.333, which the order of times allows. The codes include a
    // carriage return and a byte above 127, which must not upset the lines.
    w.journal.keys = {{0.5, 'n', 0x1234abcd}, {16.333, 0x0d, 0}, {16.333, 0xe9, 0xffffffff}};
    w.journal.failedPrinterOps = {3, 7};
    w.journal.written = {{"horses.dat", 0x5d1e07c4}, {"players.dat", 0}};
    w.journal.complete = true;
    w.text = journalHeader(files, "12-24-2026") + timeLine(86399.123456789) + keyLine(w.journal.keys[0]) +
             displayLine('h') + writtenLine(w.journal.written[0]) + keyLine(w.journal.keys[1]) + printerFailedLine(3) +
             dateLine("12-25-2026") + keyLine(w.journal.keys[2]) + writtenLine(w.journal.written[1]) +
             printerFailedLine(7) + endLine();
    return w;
}

// The text as a journal of version 1 or 2, which had no stop line.
std::string withoutStopLine(std::string text) {
    // The text must hold an empty stop line: without one find gives npos, and erase throws.
    return text.erase(text.find(stopLine(std::nullopt)), stopLine(std::nullopt).size());
}

// The text with CR LF line ends, as a Windows editor saves it again.
std::string withCrLf(const std::string& text) {
    // Takes text with plain LF ends; a CR already there would be kept and doubled.
    std::string out;
    for (char ch : text) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

TEST(JournalFormat, EveryEntryReadsBackAsWrittenWithEitherLineEnd) {
    const DataFiles cases[] = {
        {},                                     // both files missing
        {everyByte(), std::string()},           // every byte value; an empty file is not a missing one
        {std::string("a"), std::string("ab")},  // the three lengths of a last base64 group
        {std::string("abc"), std::string(6400, '\xff')},
    };
    for (const DataFiles& files : cases) {
        const Written w = journalOfEveryKind(files);
        // Both line ends must give the same journal, so a file saved again by an editor can still
        // be resumed.
        for (const std::string& text : {w.text, withCrLf(w.text)}) {
            const JournalReading reading = readJournal(text);
            ASSERT_TRUE(reading.journal) << reading.problem;
            EXPECT_FALSE(reading.lastLineCut);
            EXPECT_EQ(*reading.journal, w.journal);
        }
    }
    // Spelled out by hand, because a change made to writer and reader alike would still pass the
    // round trip above. The stop line is a dash padded with 34 blanks, which keeps room for a
    // later mark.
    EXPECT_EQ(journalHeader({std::string("abc"), std::nullopt}, "01-02-2003"),
              "HOOFBEAT JOURNAL 3\nhorses.dat 3 1a47e90b YWJj\nplayers.dat missing\ndate 01-02-2003\nstop -" +
                  std::string(34, ' ') + "\n");
    // The time is rounded to thousandths (12.3456 gives 12.346), the key is its code in hex, and
    // the check is filled up to eight digits.
    EXPECT_EQ(keyLine({12.3456, 'n', 0xabc}), "key 12.346 6e 00000abc\n");
    EXPECT_EQ(writtenLine({"players.dat", 0xabc}), "written players.dat 00000abc\n");

    // A journal of the first version, written before data files were checked, still reads.
    const Written w = journalOfEveryKind({});
    // Swaps the first line for the old one and takes out what version 1 did not have: the stop
    // line here, the written lines in the loop below.
    std::string old = "HOOFBEAT JOURNAL 1" + withoutStopLine(w.text.substr(w.text.find('\n')));
    for (const JournalWrite& written : w.journal.written) {
        const std::string line = writtenLine(written);
        old.erase(old.find(line), line.size());
    }
    // The text is added to the failure message because it was pieced together here and is not a
    // literal to look up.
    const JournalReading reading = readJournal(old);
    ASSERT_TRUE(reading.journal) << reading.problem << old;
    EXPECT_EQ(reading.journal->version, 1);
    EXPECT_TRUE(reading.journal->written.empty());
    EXPECT_EQ(reading.journal->keys, w.journal.keys);
}

TEST(JournalFormat, ACutLastLineIsLeftOutAndSaidSo) {
    const Written w = journalOfEveryKind({});
    // The first two keys differ from the third in time or code, so the search stops at the third
    // one's line.
    const std::string upToLastKey = w.text.substr(0, w.text.find(keyLine(w.journal.keys[2])));
    // The cuts run from one character to the whole line without its line end. Even that last one
    // counts as cut: a line is taken only with its end. A cut of 0 would leave whole lines and
    // nothing to report.
    for (std::size_t cut = 1; cut < keyLine(w.journal.keys[2]).size(); ++cut) {
        const std::string text = upToLastKey + keyLine(w.journal.keys[2]).substr(0, cut);
        const JournalReading reading = readJournal(text);
        ASSERT_TRUE(reading.journal) << reading.problem;
        EXPECT_TRUE(reading.lastLineCut);
        EXPECT_EQ(reading.journal->keys.size(), 2u);
        // Being cut and being complete are separate: the text has no end line, so the game counts
        // as unfinished.
        EXPECT_FALSE(reading.journal->complete);
    }
}

TEST(JournalFormat, TextThatIsNoWholeJournalOfThisVersionIsRefusedWithTheReason) {
    const std::string header = journalHeader({std::string("abc"), std::nullopt}, "01-02-2003");
    const std::string start = header + timeLine(100);
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"", "it is not a HOOFBEAT journal"},
        {"\x89PNG\r\n\x1a\n\0\0\0", "it is not a HOOFBEAT journal"},
        {"HOOFBEAT JOURNAL 4\n" + header.substr(19),
         "it is a journal of another version (4); this game reads versions 1 to 3"},
        {"HOOFBEAT JOURNAL 0\n" + header.substr(19),
         "it is a journal of another version (0); this game reads versions 1 to 3"},
        {"HOOFBEAT JOURNAL one\n", "it is a journal of another version (one); this game reads versions 1 to 3"},
        {header.substr(0, header.size() - 9), "it ends before its start is complete"},
        {"HOOFBEAT JOURNAL 1\nhorses.dat 3 1a47e90b YWJk\nplayers.dat missing\ndate 01-02-2003\n",
         "its start files are damaged"},  // a byte changed
        {"HOOFBEAT JOURNAL 1\nhorses.dat 4 1a47e90b YWJj\nplayers.dat missing\ndate 01-02-2003\n",
         "its start files are damaged"},  // another size
        {"HOOFBEAT JOURNAL 1\nhorses.dat 3 1a47e90b YW*j\nplayers.dat missing\ndate 01-02-2003\n",
         "its start files are damaged"},  // not base64
        {"HOOFBEAT JOURNAL 1\nplayers.dat missing\nhorses.dat missing\ndate 01-02-2003\n",
         "its start files are damaged"},  // out of order
        {"HOOFBEAT JOURNAL 1\nhorses.dat missing\nplayers.dat missing\ntime 100\n", "line 4 is not a journal line"},
        {start + "key 2.000 6e\n", "line 7 is not a journal line"},
        {start + "key 2.000 6e 0000000g\n", "line 7 is not a journal line"},
        {start + "key 2.000 6e0 00000000\n", "line 7 is not a journal line"},
        {start + "key -1.000 6e 00000000\n", "line 7 is not a journal line"},
        {start + "key 3.000 6e 00000000\nkey 2.000 6e 00000000\n", "line 8 is not a journal line"},
        {start + "time 200\n", "line 7 is not a journal line"},
        {header + "time 86400\n", "line 6 is not a journal line"},
        {start + "date 13-01-2003\n", "line 7 is not a journal line"},
        {start + "display x\n", "line 7 is not a journal line"},
        {start + "printer-failed 0\n", "line 7 is not a journal line"},
        {start + "written horses.dat 1234567\n", "line 7 is not a journal line"},
        {start + "written journal.hbj 12345678\n", "line 7 is not a journal line"},
        {"HOOFBEAT JOURNAL 1" + withoutStopLine(start.substr(18)) + "written horses.dat 12345678\n",
         "line 6 is not a journal line"},
        {start + "end\nkey 2.000 6e 00000000\n", "line 8 is not a journal line"},
        {start + "Key 2.000 6e 00000000\n", "line 7 is not a journal line"},
        {start + "\n", "line 7 is not a journal line"},
        // The stop line keeps its width and says a count and a reason, or nothing.
        {withoutStopLine(header) + "stop -\n", "line 5 is not a journal line"},
        {withoutStopLine(header) + stopLine(JournalStop{3, true}).replace(7, 4, "lost"),
         "line 5 is not a journal line"},
        {withoutStopLine(header) + stopLine(JournalStop{3, true}).replace(5, 1, "x"), "line 5 is not a journal line"},
        {withoutStopLine(header) + timeLine(100), "line 5 is not a journal line"},
    };
    for (const auto& c : cases) {
        // The problem is compared in full, since it is what the player gets to read.
        const JournalReading reading = readJournal(c.text);
        EXPECT_FALSE(reading.journal) << c.text;
        EXPECT_EQ(reading.problem, c.problem) << c.text;
    }
}

TEST(JournalFormat, AStopLineSaysWhereAndWhyTheJournalStopped) {
    // The counts have one, two and five digits, to show that the width holds for each.
    for (const JournalStop stop : {JournalStop{0, true}, JournalStop{37, false}, JournalStop{20000, true}}) {
        const std::string header = journalHeader({}, "01-02-2003");
        std::string text = header + timeLine(100) + keyLine({1, 'n', 0});
        // Equal length is what lets a mark be written over the empty line in place, without moving
        // the lines after it.
        EXPECT_EQ(stopLine(stop).size(), stopLine(std::nullopt).size());
        text.replace(text.find(stopLine(std::nullopt)), stopLine(stop).size(), stopLine(stop));
        const JournalReading reading = readJournal(text);
        ASSERT_TRUE(reading.journal) << reading.problem;
        // The count is taken as the line gives it and not measured against the keys: 37 is
        // accepted here with one key in the text.
        EXPECT_EQ(reading.journal->stopped, stop);
        EXPECT_EQ(reading.journal->keys.size(), 1u);
    }
    // A header alone, without a time or a key, already reads as a journal, and its empty stop line
    // means that nothing stopped it.
    EXPECT_FALSE(readJournal(journalHeader({}, "01-02-2003")).journal->stopped);
}

TEST(JournalFormat, TheScreenCheckSeesEveryCellTheCursorAndTheMode) {
    test::VirtualGame vg;
    // The check of a fresh machine, which the changed ones are measured against.
    const std::uint32_t blank = screenCheck(screenView(vg.platform));
    // Each entry changes one thing, and to a value a fresh machine does not have; otherwise the
    // checks would be equal and the test would fail. The first two are the last and the first cell
    // of the 25 by 80 screen.
    const std::function<void(Platform&)> changes[] = {
        [](Platform& p) { p.text.cells[24][79] = 'x'; },
        [](Platform& p) { p.text.cells[0][0] = '\xdb'; },
        [](Platform& p) { p.text.column = 2; },
        [](Platform& p) { p.text.row = 25; },
        [](Platform& p) { p.mode = ScreenMode::Graphics; },
        [](Platform& p) { p.displayType = 'h'; },
    };
    for (const auto& change : changes) {
        // A fresh machine for each change, so that one change cannot hide behind another.
        test::VirtualGame changed;
        change(changed.platform);
        EXPECT_NE(screenCheck(screenView(changed.platform)), blank);
    }
}

TEST(JournalFile, LinesWaitForTheBeginningThenAreInTheFileAtOnce) {
    test::ScratchDir dir;
    const auto path = dir.path / "journal.hbj";
    std::ofstream(path, std::ios::binary) << "the last game\n";
    std::ofstream(dir.path / "journal.hbj.1", std::ios::binary) << "an older game\n";
    {
        JournalFile file(path, false, "hoofbeat");
        file.add("first\n");
        // Until begin, lines are held back and the old file stays untouched, so a game that never
        // begins its journal costs the player nothing.
        EXPECT_EQ(fileText(path), "the last game\n");
        file.begin(true);
        EXPECT_EQ(fileText(path), "first\n");
        // Set aside under the next free number: the one kept before stays.
        EXPECT_EQ(fileText(dir.path / "journal.hbj.1"), "an older game\n");
        EXPECT_EQ(fileText(dir.path / "journal.hbj.2"), "the last game\n");
        // Read back while the JournalFile is still open: a line must not wait in a buffer, or a
        // crash would lose it.
        file.add("second\n");
        EXPECT_EQ(fileText(path), "first\nsecond\n");
    }
    // Here the old journal is replaced, not kept: no number 3 appears, and number 2 still holds
    // the earlier game.
    JournalFile again(path, true, "hoofbeat");
    again.add("a resumed game\n");
    again.begin(false);
    EXPECT_EQ(fileText(path), "a resumed game\n");
    EXPECT_EQ(fileText(dir.path / "journal.hbj.2"), "the last game\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "journal.hbj.3"));
    // A journal is made under this name first and then renamed; none may be left once begin is
    // done.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "journal.hbj.new"));
}

// Every unfinished game is kept, each under a number of its own, newest
// first in the list; of games that ended only the last is kept; and what a
// kill left half set aside is put where the next start finds it.
TEST(KeptJournals, NoUnfinishedGameIsLostAndAKilledSettingAsideIsFinished) {
    test::ScratchDir dir;
    const std::string path = utf8Name(dir.path / "journal.hbj");
    // The two texts differ in the end line alone, and that decides whether a journal counts as
    // unfinished.
    const std::string unfinished = journalHeader({}, "01-01-2000") + keyLine({1, 'n', 0});
    const std::string ended = unfinished + endLine();
    // Opening the stream empties a file that is already there, so put also replaces. The stream
    // closes at the end of the statement, and the text is on disk for the next call.
    const auto put = [](const std::string& name, const std::string& text) {
        std::ofstream(utf8Path(name), std::ios::binary) << text;
    };
    // With nothing kept yet, the numbers start at 1.
    EXPECT_EQ(nextKeptName(path), path + ".1");
    EXPECT_TRUE(unfinishedJournals(path).empty());

    put(path + ".1", unfinished);
    put(path + ".7", ended);
    put(path + ".07", unfinished);     // no number of its own
    put(path + ".new.1", unfinished);  // nor this
    put(path, unfinished + keyLine({2, 'y', 0}));
    // The next number is one above the highest, 7 + 1 = 8, and not the first gap, which would be
    // 2. A higher number therefore means a newer game. The names .07 and .new.1 do not count.
    EXPECT_EQ(nextKeptName(path), path + ".8");
    // The current journal comes first and the kept ones follow; number 7 ended, so it is not
    // listed.
    EXPECT_EQ(unfinishedJournals(path), (std::vector<std::string>{path, path + ".1"}));
    std::string problem;
    ASSERT_TRUE(setJournalAside(path, problem)) << problem;
    // The current journal took number 8, so its old name is free and no longer in the list.
    EXPECT_EQ(unfinishedJournals(path), (std::vector<std::string>{path + ".8", path + ".1"}));
    EXPECT_TRUE(std::filesystem::exists(utf8Path(path + ".7")));  // an unfinished one set aside leaves the ended ones

    // A game that ended is set aside as the last one kept that ended.
    put(path, ended);
    ASSERT_TRUE(setJournalAside(path, problem)) << problem;
    // Number 7 goes once number 9 is there as the last game that ended; the unfinished 8 and 1 are
    // not touched.
    EXPECT_FALSE(std::filesystem::exists(utf8Path(path + ".7")));
    EXPECT_EQ(fileText(utf8Path(path + ".9")), ended);
    EXPECT_EQ(unfinishedJournals(path), (std::vector<std::string>{path + ".8", path + ".1"}));

    // Killed between the two renames: the new journal takes the name.
    put(path + ".new", unfinished);
    // The name itself is free, because the journal that had it was just set aside as number 9.
    finishSettingAside(path);
    EXPECT_EQ(fileText(utf8Path(path)), unfinished);
    EXPECT_FALSE(std::filesystem::exists(utf8Path(path + ".new")));
    // Killed before the first: the new one is kept beside the old.
    put(path + ".new", unfinished + keyLine({3, 'c', 0}));
    // Now the name is taken, and the journal there keeps it. The new one gets 9 + 1 = 10.
    finishSettingAside(path);
    EXPECT_EQ(fileText(utf8Path(path)), unfinished);
    EXPECT_EQ(fileText(utf8Path(path + ".10")), unfinished + keyLine({3, 'c', 0}));
    // A new journal cut before its start was whole holds no game: it is left for the next one to replace.
    put(path + ".new", "HOOFBEAT JOURNAL 3\n");
    finishSettingAside(path);
    EXPECT_TRUE(std::filesystem::exists(utf8Path(path + ".new")));
    // Sorted by number and not by text, which would put .10 next to .1. The cut .new file is not
    // listed.
    EXPECT_EQ(unfinishedJournals(path), (std::vector<std::string>{path, path + ".10", path + ".8", path + ".1"}));
}

// A journal that can no longer grow mid-card (a full disk; here a file
// size limit) is cut back to its last whole line and marked where it
// stopped, and the game is told that it can no longer be resumed.
TEST(JournalFile, AJournalThatCannotBeWrittenIsLeftOutAndSaidSoOnce) {
    test::ScratchDir dir;
    // A folder with something in it stands where the new journal would first be written, so it can
    // be neither opened as a file nor removed like an empty folder.
    std::filesystem::create_directories(dir.path / "journal.hbj.new" / "a folder in the way");
    testing::internal::CaptureStderr();
    JournalFile file(dir.path / "journal.hbj", false, "hoofbeat");
    file.begin(false);
    // Comes after the failed begin: the line is dropped without a second message.
    file.add("lost\n");
    const std::string said = testing::internal::GetCapturedStderr();
    // A search backwards from position 0 can match only at the very start, so this checks how the
    // message begins. The system's own reason comes next and is left open, as its wording may
    // differ.
    EXPECT_EQ(said.rfind("hoofbeat: journal.hbj: cannot write: ", 0), 0u) << said;
    EXPECT_NE(said.find("; the game goes on without a journal\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "journal.hbj"));
}

// Names beyond ASCII are the files' names on every system: the data files
// in a folder so named, a journal written, found, measured and read back by
// its UTF-8 name, and its name in messages as given.
TEST(JournalFile, NamesBeyondAsciiAreTheFilesOwnNames) {
    test::ScratchDir dir;
    // The u8 literal fixes the name as UTF-8, whatever character set the compiler takes for plain
    // literals.
    const std::filesystem::path folder = dir.path / std::filesystem::path(u8"földer 名前");
    std::filesystem::create_directory(folder);
    const std::string folderName = utf8Name(folder);
    // The name must survive the way to UTF-8 and back, since the calls below switch between the
    // two forms.
    EXPECT_EQ(utf8Path(folderName), folder);
    DataFiles files;
    // Between them the two files try odd content and a size, 39 bytes, that is a multiple of three
    // and needs no base64 padding.
    files.horses = everyByte();
    files.players = std::string(39, 'p');
    std::string problem;
    ASSERT_TRUE(writeDataFiles(utf8Path(folderName), files, problem)) << problem;
    EXPECT_EQ(fileText(folder / "horses.dat"), everyByte());
    const std::optional<DataFiles> read = readDataFiles(utf8Path(folderName), problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->players, files.players);

    const std::string name = folderName + "/jöurnal 名前.hbj";
    // Asked before the journal exists: no problem means that there is room for one with these
    // start files.
    EXPECT_FALSE(journalRoomProblem(name, files));
    const Written written = journalOfEveryKind(files);
    JournalFile out(utf8Path(name), false, "hoofbeat-test");
    out.add(written.text);
    out.begin(false);
    // The test opens the file by its path and not by the UTF-8 string, so it would notice a
    // journal made under a garbled name.
    EXPECT_EQ(fileText(folder / std::filesystem::path(u8"jöurnal 名前.hbj")), written.text);
    const JournalReading reading = readJournalFile(name);
    ASSERT_TRUE(reading.journal) << reading.problem;
    EXPECT_EQ(reading.journal->startFiles.horses, files.horses);
    // Replaces the journal with an unfinished one, because the one above has an end line and would
    // bring no notice.
    std::ofstream(folder / std::filesystem::path(u8"jöurnal 名前.hbj"))
        << journalHeader({}, "01-01-2000") + keyLine({1, 'n', 0});
    const std::optional<std::string> notice = journalLeftNotice(name, "hoofbeat");
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("again from " + name + ";"), std::string::npos) << *notice;

    // A replay's scratch folder, under a temporary folder that may lie in a
    // user's folder named beyond ASCII, holds the start files and is gone after.
    const std::filesystem::path before = std::filesystem::current_path();
    // Declared outside the block, so that the path can still be checked after the scratch folder
    // is destroyed.
    std::filesystem::path scratchPath;
    {
        ScratchFolder scratch;
        ASSERT_TRUE(scratch.enter(files, problem)) << problem;
        scratchPath = scratch.path();
        // The plain file name works because enter made the scratch folder the current one.
        EXPECT_EQ(fileText("horses.dat"), everyByte());
    }
    EXPECT_FALSE(std::filesystem::exists(scratchPath));
    // Later tests start from the same folder, wherever the end of the scratch folder left the
    // process.
    std::filesystem::current_path(before);
}

TEST(JournalLeftNotice, OnlyAGameThatDidNotEndIsMentioned) {
    test::ScratchDir dir;
    const std::string path = (dir.path / "journal.hbj").string();
    // No journal at all is the usual first start and needs no word.
    EXPECT_FALSE(journalLeftNotice(path, "hoofbeat"));
    const std::string unfinished = journalHeader({}, "01-01-2000") + keyLine({1, 'n', 0});
    // The temporary stream closes at the end of the statement, so the next line reads the whole
    // text. The writes below replace the file in the same way.
    std::ofstream(path) << unfinished + endLine();
    EXPECT_FALSE(journalLeftNotice(path, "hoofbeat"));
    std::ofstream(path) << unfinished;
    EXPECT_EQ(journalLeftNotice(path, "hoofbeat"),
              "hoofbeat: the last game did not end: hoofbeat --resume takes it up again from " + path +
                  "; it is set aside as " + path + ".1 when this game takes its first key");
    std::ofstream(path) << "HOOFBEAT JOURNAL 9\n";
    // A journal that cannot be read gets a notice too, with the reader's reason in it, rather than
    // being passed over as if the game had ended.
    const std::optional<std::string> damaged = journalLeftNotice(path, "hoofbeat");
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->rfind("hoofbeat: " + path + " cannot be resumed (it is a journal of another version (9)", 0), 0u)
        << *damaged;
}

TEST(LaterChange, OnlyFilesNoneOfTheJournalsGameMadeAreChangesOfALaterGame) {
    Journal journal;
    journal.startFiles = {std::string("horses 0"), std::nullopt};
    // What is kept is a check of the bytes and not the bytes themselves, in the order the game
    // wrote them: horses.dat twice, with players.dat in between.
    journal.written = {{"horses.dat", bytesCheck("horses 1")},
                       {"players.dat", bytesCheck("players 1")},
                       {"horses.dat", bytesCheck("horses 2")}};
    const std::string horsesChanged =
        "horses.dat has changed since that game stopped; resuming it would undo the later game's results";
    const std::string playersChanged =
        "players.dat has changed since that game stopped; resuming it would undo the later game's results";
    // A file is accepted if it is as at the start or matches one of the checks kept under its own
    // name. Thus "horses 1" passes although "horses 2" was recorded after it, as the game may have
    // stopped between noting a write and making it. A file that was there at the start and is now
    // missing counts as changed.
    const struct {
        DataFiles folder;
        std::optional<std::string> change;
    } cases[] = {
        {{std::string("horses 0"), std::nullopt}, std::nullopt},  // as the game started
        {{std::string("horses 1"), std::nullopt}, std::nullopt},  // stopped just before a write
        {{std::string("horses 2"), std::string("players 1")}, std::nullopt},
        {{std::string("horses 3"), std::string("players 1")}, horsesChanged},
        {{std::nullopt, std::string("players 1")}, horsesChanged},
        {{std::string("horses 2"), std::string("players 2")}, playersChanged},
        {{std::string("horses 2"), std::string("horses 2")}, playersChanged},  // another file's check
    };
    for (const auto& c : cases)
        EXPECT_EQ(laterChange(journal, c.folder), c.change) << c.folder.horses.value_or("missing");
    // The folder with "horses 3" was refused above; with no checks to go by, the same folder
    // passes.
    journal.version = 1;  // which kept no checks
    EXPECT_EQ(laterChange(journal, cases[3].folder), std::nullopt);
}

// A live machine that records what it was given.
struct RecordingMachine final : Backend {
    // Starts far from the replay's times, so a time that was not converted at the hand-over stands
    // out.
    double clock = 100;
    std::vector<ScheduledNote> sounds;
    // Lines, form feeds and the begin and end of printouts share one list, so a test can check
    // their order as well.
    std::vector<std::string> printed;
    int shows = 0;
    std::string keys = "z";
    double now() override { return clock; }
    // The clock jumps to the wanted time at once and does not run back when that time is already
    // past.
    void sleepUntil(double time) override { clock = std::max(clock, time); }
    std::optional<unsigned char> takeKey() override {
        if (keys.empty()) return std::nullopt;
        const unsigned char key = static_cast<unsigned char>(keys[0]);
        keys.erase(0, 1);
        return key;
    }
    void show(const ScreenView&) override { ++shows; }
    void sound(const ScheduledNote& note) override { sounds.push_back(note); }
    // This time and the date below differ from those in the journals used here, so an answer shows
    // which side it came from.
    double timeOfDay() override { return 5; }
    std::string date() override { return "07-07-2007"; }
    bool printLine(std::string_view text) override {
        printed.emplace_back(text);
        return true;
    }
    bool formFeed() override { return printLine("\f"); }
    void printoutBegun(std::string_view name) override { printed.push_back("begun: " + std::string(name)); }
    void printoutEnded() override { printed.emplace_back("ended"); }
};

TEST(ResumingBackend, ReplaysOnItsOwnClockThenHandsTheGameAndTheMusicStillToComeToTheLiveMachine) {
    test::VirtualGame vg;
    Journal journal;
    journal.dates = {{0, "01-02-2003"}};
    journal.timeOfDay = 1234.5;
    // Both keys carry the check of a fresh screen, which is what the test shows before it takes
    // them. Any other check would mean that the replay had left the recorded game.
    journal.keys = {{2.0, 'a', screenCheck(screenView(vg.platform))}, {9.0, 'b', screenCheck(screenView(vg.platform))}};
    journal.failedPrinterOps = {2};
    RecordingMachine live;
    std::vector<double> handOvers;
    // The first callback takes a message of trouble and must not be called here; the second notes
    // the replay's time at the hand-over.
    ResumingBackend resuming(
        journal, live, [](const std::string&) { FAIL(); }, [&](double clock) { handOvers.push_back(clock); });

    EXPECT_EQ(resuming.timeOfDay(), 1234.5);
    EXPECT_EQ(resuming.date(), "01-02-2003");
    resuming.show(screenView(vg.platform));
    EXPECT_EQ(resuming.takeKey(), 'a');
    EXPECT_EQ(resuming.now(), 2.0);  // the key came later than the game was ready for it
    resuming.sleepUntil(3.5);
    EXPECT_EQ(resuming.now(), 3.5);
    // The first printer operation succeeds and the second, the form feed, fails as the journal
    // says. Neither reaches the live machine, whose list at the end holds one line.
    EXPECT_TRUE(resuming.printLine("printed before"));
    EXPECT_FALSE(resuming.formFeed());
    // A note is its start, then pitch, sounding time and full length. This one ends at 1.5, long
    // before the hand-over at 9.
    resuming.sound({1.0, {440, 0.5, 0.5}});  // over before the hand-over
    resuming.sound({8.0, {660, 1.5, 2.0}});  // sounding at it
    resuming.sound({10.0, {880, 1.0, 1.0}});
    EXPECT_EQ(resuming.takeKey(), 'b');
    EXPECT_TRUE(handOvers.empty());
    // Screens of the replay stay away from the live machine, so the player does not see the old
    // game rush by.
    EXPECT_EQ(live.shows, 0);

    // The first call after the last key hands over: 9 s of replay on a live clock at 100.
    EXPECT_EQ(resuming.now(), 9.0);
    EXPECT_EQ(handOvers, std::vector<double>{9.0});
    ASSERT_EQ(live.sounds.size(), 2u);
    // The note from 8 had sounded for 1 s at the hand-over. It starts at once, at 100, with what
    // is left: 1.5 - 1 = 0.5 of sound and 2.0 - 1 = 1.0 of length.
    EXPECT_DOUBLE_EQ(live.sounds[0].start, 100);
    EXPECT_DOUBLE_EQ(live.sounds[0].note.sound, 0.5);
    EXPECT_DOUBLE_EQ(live.sounds[0].note.length, 1.0);
    // Still to come at 10, 1 s after the hand-over, so it starts at 100 + 1 = 101.
    EXPECT_DOUBLE_EQ(live.sounds[1].start, 101);
    live.clock = 104;
    // The game's clock goes on from the replay's: 9 + (104 - 100) = 13.
    EXPECT_EQ(resuming.now(), 13.0);
    resuming.sleepUntil(20);
    // Converted the other way: 100 + (20 - 9) = 111. The note below gets its start by the same
    // sum.
    EXPECT_EQ(live.clock, 111);
    resuming.sound({20, {220, 1, 1}});
    EXPECT_DOUBLE_EQ(live.sounds.back().start, 111);
    resuming.show(screenView(vg.platform));
    EXPECT_EQ(live.shows, 1);
    EXPECT_EQ(resuming.takeKey(), 'z');
    EXPECT_EQ(resuming.date(), "07-07-2007");
    EXPECT_TRUE(resuming.printLine("printed after"));
    // Lines printed during the replay are already on the player's paper and must not come out
    // twice.
    EXPECT_EQ(live.printed, std::vector<std::string>{"printed after"});
    // The time of day is the live machine's own and is passed on unshifted, unlike now().
    EXPECT_EQ(resuming.timeOfDay(), 5);
}

TEST(ResumingBackend, GivesTheLiveMachineThePrintoutTheReplayWasInFromItsFirstLiveLine) {
    test::VirtualGame vg;
    Journal journal;
    journal.keys = {{1.0, 'a', screenCheck(screenView(vg.platform))}};
    RecordingMachine live;
    ResumingBackend resuming(
        journal, live, [](const std::string&) { FAIL(); }, [](double) {});
    resuming.show(screenView(vg.platform));
    resuming.printoutBegun("racing form");  // on paper before the game stopped
    resuming.printLine("replayed");
    // This printout is finished within the replay, so the live machine hears nothing of it.
    resuming.printoutEnded();
    resuming.printoutBegun("record of bets");  // stopped in the middle of it
    resuming.printLine("replayed too");
    // The last key. The next call, printLine, is the first live one.
    EXPECT_EQ(resuming.takeKey(), 'a');
    resuming.printLine("the rest");
    resuming.formFeed();
    resuming.printoutEnded();
    resuming.printoutBegun("record of bets");
    resuming.printoutEnded();
    // The live machine is told of the open printout just before its first live line, though it was
    // begun in the replay. Without that, "the rest" would belong to no printout. The second record
    // of bets begins and ends live and is passed on even though it is empty.
    EXPECT_EQ(live.printed, (std::vector<std::string>{"begun: record of bets", "the rest", "\f", "ended",
                                                      "begun: record of bets", "ended"}));
}

TEST(JournallingBackend, WritesWhatFixesTheGameAsItComesAndBeginsAtTheFirstKey) {
    test::ScratchDir dir;
    const auto path = dir.path / "journal.hbj";
    std::ofstream(path, std::ios::binary) << "the last game\n";
    VirtualMachineSetup setup;
    setup.timeOfDay = 600;
    setup.date = "05-06-2007";
    setup.keys = {'n', 'c'};
    // The first printer operation fails, and it comes before any key, so the journal has to hold
    // it back until it begins.
    setup.failingPrinterOps = {1};
    VirtualBackend machine(setup);
    JournalFile file(path, false, "hoofbeat");
    const DataFiles start{std::string("horses"), std::nullopt};
    JournallingBackend journalling(machine, file, start, JournallingBackend::Begin::AtFirstKey);
    Platform p = makePlatform(journalling);

    EXPECT_EQ(timeOfDay(p), 600);
    EXPECT_FALSE(printerLine(p, "lost"));
    // The time and the failed line are noted by now but not written: a game left before its first
    // key does not push out the last one's journal.
    EXPECT_EQ(fileText(path), "the last game\n");
    // Taken before the key, because a key's line holds the check of the screen at the moment the
    // key is taken.
    const std::uint32_t blank = screenCheck(screenView(p));
    EXPECT_EQ(takeKey(p), 'n');
    EXPECT_EQ(fileText(dir.path / "journal.hbj.1"), "the last game\n");
    // Changes the screen, so that the second key's check differs from the first one's.
    writeText(p, "X");
    p.backend.sleepUntil(2.5);
    setDisplayType(p, 'h');
    EXPECT_EQ(takeKey(p), 'c');
    // Adds the end line, which marks the game as over.
    journalling.complete();

    // The lines stand in the order of the calls, so the time and the printer's failure come before
    // the first key. The date is in the header although the test never asks for it. The first key
    // came at 0, the second after the sleep at 2.5; the screen has not changed since, so its check
    // can still be worked out here.
    const std::string expected = journalHeader(start, "05-06-2007") + timeLine(600) + printerFailedLine(1) +
                                 keyLine({0, 'n', blank}) + displayLine('h') +
                                 keyLine({2.5, 'c', screenCheck(screenView(p))}) + endLine();
    EXPECT_EQ(fileText(path), expected);
}

}  // namespace
}  // namespace hoofbeat
