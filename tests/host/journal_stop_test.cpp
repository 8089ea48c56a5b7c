// A journal that meets a full disk mid-card, on a file-size limit of the
// POSIX system's own.
#include <gtest/gtest.h>

#include "host/journal/journal.h"
#include "host/journal/journal_file.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

TEST(JournalFile, AJournalThatStopsMidCardIsMarkedWhereAndWhy) {
    test::ScratchDir dir;
    const auto path = dir.path / "journal.hbj";
    const std::string header = journalHeader({}, "01-01-2000") + timeLine(100);
    // The block runs in a child process, so the size limit and the exit do not touch the other
    // tests, while the file it wrote stays for the checks below. The limit is set after the header
    // is on disk and leaves room for three key lines of 22 bytes and 10 bytes more, so the fourth
    // key is cut partway.
    EXPECT_EXIT(
        {
            JournalFile file(path, false, "hoofbeat-test");
            file.add(header);
            file.begin(false);
            test::limitFileSize(header.size() + 3 * keyLine({1, 'n', 0}).size() + 10);
            for (int key = 0; key < 10; ++key) file.add(keyLine({1.0 + key, 'n', 0}));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^hoofbeat-test: journal.hbj: cannot write: File too large; the game goes on without its journal after "
        "key 3, so from here a crash loses the card: it can no longer be resumed\n$");
    const JournalReading reading = readJournalFile(path.string());
    ASSERT_TRUE(reading.journal) << reading.problem;
    EXPECT_FALSE(reading.lastLineCut);
    EXPECT_EQ(reading.journal->keys.size(), 3u);
    // The mark counts the three whole keys.
    EXPECT_EQ(reading.journal->stopped, (JournalStop{3, true}));
}

}  // namespace
}  // namespace hoofbeat
