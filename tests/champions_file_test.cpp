/*
 * Checks how bettors' records are ranked, encoded in 40 bytes and merged into players.dat. The
 * tests offer entries to the card's lists and call updateChampionFile, which reads the old file,
 * merges the card and its totals into the all-time book and writes 13 records back. Both the book
 * in memory and the bytes on disk are then compared, mostly through bytesOf. In the file, records
 * 1 to 3 are the first all-time list and record 4 the entry pushed off it, records 5 to 8 repeat
 * this for the second list, and record 13 holds the track's totals.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

#include "game/ui/numbers.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

using Bytes = std::vector<unsigned char>;

// The odds and date are the same for each entry, so that tests can tell entries apart by name and
// amount alone.
ChampionRecord entry(const std::string& name, float amount, float amountBet = 0) {
    return ChampionRecord{name, amount, amountBet, 3, 2, "05-06-91"};
}

std::vector<float> amounts(const ChampionList& list) { return {list[0].amount, list[1].amount, list[2].amount}; }

// Comparing encoded records ignores differences that the file cannot hold, such as a name with or
// without its trailing blanks.
Bytes bytesOf(const ChampionRecord& record) {
    const ChampionRecordBytes bytes = encodeChampionRecord(record);
    return {bytes.begin(), bytes.end()};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at the
// end of the statement, before the game opens the file.
void writeAll(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Records count from 1: record 13 covers bytes 480 to 519. The file must reach the end of the
// record, which is why most tests first assert a size of 520.
Bytes recordBytes(const Bytes& file, int record) {
    const auto start = file.begin() + (record - 1) * 40;
    return {start, start + 40};
}

// A players.dat of 13 records, built from the records given by number.
Bytes fileWith(const std::map<int, ChampionRecord>& records) {
    Bytes file;
    for (int n = 1; n <= 13; ++n) {
        const auto found = records.find(n);
        // A record that is not given becomes 40 zero bytes, which differs from an encoded empty
        // record: that one has blanks for its texts. The tests rely on this to see whether a
        // record was written back as read.
        const Bytes bytes = found == records.end() ? Bytes(40, 0) : bytesOf(found->second);
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return file;
}

// ---------------------------------------------------------------- record lists

TEST(CardLists, AnOfferTakesTheFirstRankItBeatsAndEqualAmountsKeepTheirOrder) {
    // List numbers count from 1, so list 3 is lists[2]. The first list goes from A to A, C and
    // then D, A, C, where D's 12 moves both tens down one rank.
    ChampionBook book;
    offerToCardList(book, 1, entry("A", 10));
    offerToCardList(book, 1, entry("B", 0));   // a losing ticket never enters
    offerToCardList(book, 1, entry("C", 10));  // equal: after the first one offered
    offerToCardList(book, 1, entry("D", 12));
    offerToCardList(book, 1, entry("E", 9.99f));  // no rank left that it beats
    offerToCardList(book, 2, entry("F", -4));
    offerToCardList(book, 3, entry("G", 4, 7));
    EXPECT_EQ(amounts(book.lists[0]), (std::vector<float>{12, 10, 10}));
    EXPECT_EQ(book.lists[0][1].name, "A");
    EXPECT_EQ(book.lists[0][2].name, "C");
    EXPECT_EQ(amounts(book.lists[1]), (std::vector<float>{0, 0, 0}));
    const ChampionRecord& g = book.lists[2][0];
    EXPECT_EQ((std::tuple{g.name, g.amount, g.amountBet, g.oddsNumerator, g.oddsDenominator, g.datePlayed}),
              (std::tuple{std::string("G"), 4.0f, 7.0f, std::int16_t{3}, std::int16_t{2}, std::string("05-06-91")}));
}

// The result has eight characters, just what the date field at the end of a record holds.
TEST(RecordDate, KeepsMonthDayAndTheLastTwoDigitsOfTheYear) {
    EXPECT_EQ(recordDate("01-02-1990"), "01-02-90");
    EXPECT_EQ(recordDate("12-31-2000"), "12-31-00");
}

// ---------------------------------------------------------------- the record layout

TEST(ChampionRecordLayout, IsFortyLittleEndianBytes) {
    // Bytes 0 to 11 are the name padded with blanks, 12 to 19 the amount and 20 to 27 the stake as
    // doubles, 28 and 30 the two odds parts in 16 bits, and 32 to 39 the date. So 27 is
    // 0x403B000000000000 with its lowest byte first.
    const Bytes expected = {0x41, 0x43, 0x45, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x3B, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x40,
                            0x05, 0x00, 0x01, 0x00, 0x30, 0x31, 0x2D, 0x30, 0x32, 0x2D, 0x39, 0x30};
    EXPECT_EQ(bytesOf(ChampionRecord{"ACE", 27, 5, 5, 1, "01-02-90"}), expected);
    // Negative odds and a long name: two's complement, and the name cut to its 12 bytes.
    const Bytes odd = bytesOf(ChampionRecord{"ABCDEFGHIJKLMN", 0.1f, 0, -2, 300, ""});
    EXPECT_EQ(Bytes(odd.begin(), odd.begin() + 12),
              Bytes({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}));
    // The odds -2 and 300 are 0xFFFE and 0x012C, stored low byte first.
    EXPECT_EQ(Bytes(odd.begin() + 28, odd.begin() + 32), Bytes({0xFE, 0xFF, 0x2C, 0x01}));
    // An empty date is stored as blanks, not as zero bytes.
    EXPECT_EQ(Bytes(odd.begin() + 32, odd.end()), Bytes(8, ' '));
    // 0.1f widened to double exactly: 0x3FB99999A0000000.
    EXPECT_EQ(Bytes(odd.begin() + 12, odd.begin() + 20), Bytes({0x00, 0x00, 0x00, 0xA0, 0x99, 0x99, 0xB9, 0x3F}));
}

// A name comes back with its padding, yet encodes to the same bytes again, so reading and writing
// a file repeatedly does not alter its entries.
TEST(ChampionRecordLayout, ReadsBackWhatItWroteAndDamagedAmountsAsEmptyEntries) {
    const ChampionRecord ace{"ACE", 27, 5, 5, 1, "01-02-90"};
    const ChampionRecord back = decodeChampionRecord(encodeChampionRecord(ace));
    EXPECT_EQ(back.name, "ACE         ");
    EXPECT_EQ(bytesOf(back), bytesOf(ace));

    // The amount or the stake (offsets 12, 20) not a finite amount of at
    // least 0, or an odds part (28, 30) below 0: a record the game never wrote.
    struct Damage {
        std::size_t offset;
        double value;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 1e300 is a finite double, but lies beyond the range of the float that holds an amount in
    // memory.
    const Damage cases[] = {{12, nan},  {12, inf},  {12, -5.0},  {12, 1e300}, {20, nan},    {20, inf},
                            {20, -inf}, {20, -5.0}, {20, 1e300}, {28, -1},    {30, -32768}, {28, -32768}};
    for (const Damage& d : cases) {
        ChampionRecordBytes bytes = encodeChampionRecord(ace);
        const std::size_t size = d.offset < 28 ? 8 : 2;
        // The width follows from the offset: doubles lie below 28, 16-bit odds from there on. Only
        // the chosen branch is evaluated, so a value such as 1e300 is never converted to 16 bits,
        // which would be undefined.
        const std::uint64_t bits = size == 8 ? std::bit_cast<std::uint64_t>(d.value)
                                             : std::bit_cast<std::uint16_t>(static_cast<std::int16_t>(d.value));
        for (std::size_t i = 0; i < size; ++i) bytes[d.offset + i] = static_cast<unsigned char>(bits >> (8 * i));
        const ChampionRecord read = decodeChampionRecord(bytes);
        EXPECT_EQ(read.amount, 0) << d.offset << " " << d.value;
        // One bad field empties the whole record, its name and date included.
        EXPECT_EQ(bytesOf(read), bytesOf(ChampionRecord{})) << d.offset << " " << d.value;
    }
}

// ---------------------------------------------------------------- the file

class ChampionFile : public ::testing::Test {
protected:
    // Runs after the members are built, so the game already exists, and points it at the scratch
    // folder before a test body starts.
    ChampionFile() { game.gameDir = dir.path.string() + "/"; }
    std::filesystem::path file() const { return dir.path / "players.dat"; }
    ScratchDir dir;
    VirtualGame vg;
    // Must stay below vg, since members are initialized in the order of their declaration and this
    // one binds to the game that vg owns.
    Game& game = *vg.game;
};

// In the first list 45 goes between 50 and 40 and pushes THIRD off; 35 then beats none of the
// three left. THIRD therefore replaces OLDER in record 4. The totals grow by the card's: 1000 + 35
// taken in and 900 + 20.5 paid out.
TEST_F(ChampionFile, MergesTheCardIntoTheAllTimeListsAndKeepsWhatWasPushedOff) {
    writeAll(file(), fileWith({{1, entry("FIRST", 50)},
                               {2, entry("SECOND", 40)},
                               {3, entry("THIRD", 30)},
                               {4, entry("OLDER", 20)},
                               {5, entry("WON", 12)},
                               {8, entry("GONE", 1)},
                               {13, ChampionRecord{"", 1000, 900, 0, 0, ""}}}));
    offerToCardList(game.cardBook, 1, entry("CARD45", 45));
    offerToCardList(game.cardBook, 1, entry("CARD35", 35));
    offerToCardList(game.cardBook, 2, entry("CARD12", 12));  // equal to the all-time entry: ranks below it
    game.playerCount = 2;
    game.players[0].totalBet = 30;
    game.players[0].totalWon = 20.5f;
    game.players[1].totalBet = 5;
    updateChampionFile(game);

    EXPECT_EQ(amounts(game.allTime.lists[0]), (std::vector<float>{50, 45, 40}));
    // Entries read from the file carry names padded to 12 characters, while those that come from
    // the card keep theirs as offered.
    EXPECT_EQ(game.allTime.pushedOff[0].name, "THIRD       ");
    EXPECT_EQ(game.allTime.lists[1][1].name, "CARD12");
    EXPECT_EQ(game.allTime.pushedOff[1].amount, 0);  // the empty rank 3 went off the end
    EXPECT_EQ(game.cardBook.tookIn, 35);
    EXPECT_EQ(game.cardBook.paidOut, 20.5f);
    EXPECT_EQ(game.allTime.tookIn, 1035);
    EXPECT_EQ(game.allTime.paidOut, 920.5f);

    const Bytes written = fileBytes(file());
    ASSERT_EQ(written.size(), 520u);
    EXPECT_EQ(recordBytes(written, 2), bytesOf(entry("CARD45", 45)));
    EXPECT_EQ(recordBytes(written, 3), bytesOf(entry("SECOND", 40)));
    EXPECT_EQ(recordBytes(written, 4), bytesOf(entry("THIRD", 30)));
    EXPECT_EQ(recordBytes(written, 6), bytesOf(entry("CARD12", 12)));
    // Records read as zero bytes go back as they were read.
    EXPECT_EQ(recordBytes(written, 7), Bytes(40, 0));
    EXPECT_EQ(recordBytes(written, 8), Bytes(40, 0));
    EXPECT_EQ(recordBytes(written, 13), bytesOf(ChampionRecord{"", 1035, 920.5f, 0, 0, ""}));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "players.tmp"));
}

// A file of any length up to the full one must be accepted, and each update leaves 520 bytes.
TEST_F(ChampionFile, IsCreatedWhenMissingAndAShortFileReadsAsZeroBytes) {
    const ChampionRecord ace{"ACE", 27, 5, 5, 1, "01-02-90"};
    offerToCardList(game.cardBook, 1, ace);
    updateChampionFile(game);
    Bytes written = fileBytes(file());
    ASSERT_EQ(written.size(), 520u);
    EXPECT_EQ(recordBytes(written, 1), bytesOf(ace));

    // Cut inside record 2: its name is there, the rest of it reads as zeros.
    Bytes shortFile(written.begin(), written.begin() + 52);
    std::copy_n("BOB", 3, shortFile.begin() + 40);
    writeAll(file(), shortFile);
    // Without a fresh book ACE would be offered again and, being equal to its own all-time entry,
    // take rank 2.
    game.cardBook = ChampionBook{};
    updateChampionFile(game);
    written = fileBytes(file());
    ASSERT_EQ(written.size(), 520u);
    EXPECT_EQ(recordBytes(written, 1), bytesOf(ace));
    Bytes bob(40, 0);
    std::copy_n(shortFile.begin() + 40, 12, bob.begin());
    EXPECT_EQ(recordBytes(written, 2), bob);
    EXPECT_EQ(amounts(game.allTime.lists[0]), (std::vector<float>{27, 0, 0}));
}

TEST_F(ChampionFile, ANewFileHoldsThisCardAloneAndDamagedAmountsReadAsEmpty) {
    ChampionRecord nan = entry("NAN", 0);
    Bytes damaged = fileWith({{1, entry("OLD", 80)}, {5, nan}, {13, ChampionRecord{"", 500, 400, 0, 0, ""}}});
    const Bytes notANumber = bytesOf(ChampionRecord{"", std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, ""});
    // Record 5 starts at byte 160 and its amount at 172. Only these eight bytes are spoiled; the
    // name stays readable.
    std::copy_n(notANumber.begin() + 12, 8, damaged.begin() + 4 * 40 + 12);
    writeAll(file(), damaged);
    offerToCardList(game.cardBook, 2, entry("CARD", 3));
    // No amount compares greater than NaN, so an entry kept with one could never be beaten; read
    // as empty, it gives way to 3.
    updateChampionFile(game);
    EXPECT_EQ(amounts(game.allTime.lists[1]), (std::vector<float>{3, 0, 0}));  // not stuck behind a NaN
    EXPECT_EQ(game.allTime.lists[1][1].name, "");

    // With 'y' the file on disk counts for nothing: OLD's 80, the 3 written above and the old
    // totals must all be gone.
    game.newChampionFile = 'y';
    game.cardBook = ChampionBook{};
    offerToCardList(game.cardBook, 1, entry("NEW", 7));
    game.playerCount = 1;
    game.players[0].totalBet = 8;
    game.players[0].totalWon = 7;
    updateChampionFile(game);
    const Bytes written = fileBytes(file());
    ASSERT_EQ(written.size(), 520u);
    Bytes expected;
    // The three ranks of the first list and the entry pushed off it. They are encoded empty
    // records here, not zero bytes, because nothing was read from the old file.
    for (const ChampionRecord& r : {entry("NEW", 7), ChampionRecord{}, ChampionRecord{}, ChampionRecord{}}) {
        const Bytes b = bytesOf(r);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 160), expected);
    EXPECT_EQ(recordBytes(written, 5), bytesOf(ChampionRecord{}));
    EXPECT_EQ(recordBytes(written, 13), bytesOf(ChampionRecord{"", 8, 7, 0, 0, ""}));
}

// A total that went bad would otherwise stay bad for every card after it.
TEST_F(ChampionFile, ADamagedTrackTotalStartsAgainFromZeroAndTheOtherIsKept) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double tookIn, paidOut;
        float keptTookIn, keptPaidOut;
    };
    const Case cases[] = {{500, nan, 500, 0}, {500, inf, 500, 0},   {500, -1, 500, 0},
                          {nan, 400, 0, 400}, {1e300, 400, 0, 400}, {-inf, -inf, 0, 0}};
    for (const Case& c : cases) {
        Bytes damaged = fileWith({});
        const auto putDouble = [&damaged](std::size_t offset, double value) {
            const auto bits = std::bit_cast<std::uint64_t>(value);
            for (std::size_t i = 0; i < 8; ++i) damaged[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
        };
        // Record 13 starts at byte 480 and keeps the money taken in where other records have the
        // amount, and the money paid out where they have the stake.
        putDouble(12 * 40 + 12, c.tookIn);
        putDouble(12 * 40 + 20, c.paidOut);
        writeAll(file(), damaged);
        game.playerCount = 1;
        game.players[0].totalBet = 8;
        game.players[0].totalWon = 7;
        // The same game serves all the cases, so the expected sums also show that neither the
        // card's totals nor the all-time ones carry over from one update to the next.
        updateChampionFile(game);
        EXPECT_EQ(game.allTime.tookIn, c.keptTookIn + 8) << c.tookIn << " " << c.paidOut;
        EXPECT_EQ(game.allTime.paidOut, c.keptPaidOut + 7) << c.tookIn << " " << c.paidOut;
        EXPECT_EQ(recordBytes(fileBytes(file()), 13),
                  bytesOf(ChampionRecord{"", c.keptTookIn + 8, c.keptPaidOut + 7, 0, 0, ""}));
    }
}

// A total at the top of the single-precision range stays there instead of
// becoming infinite, which would show as "%$inf" and read back as 0.
TEST_F(ChampionFile, ATotalThatWouldOverflowIsHeldAtTheLargestAmount) {
    const float largest = std::numeric_limits<float>::max();
    writeAll(file(), fileWith({{13, ChampionRecord{"", largest, 3e38f, 0, 0, ""}}}));
    game.playerCount = 2;
    // The loop fills each player's totals, while playerCount limits the sum to two: 2e37 taken in,
    // and 6e38 paid out, which is above the float maximum of about 3.4e38.
    for (Player& player : game.players) {
        player.totalBet = 1e37f;
        player.totalWon = 3e38f;
    }
    updateChampionFile(game);
    // Adding two equal floats only raises the exponent, so this sum is exact and can be compared
    // for equality.
    EXPECT_EQ(game.cardBook.tookIn, 2e37f);
    EXPECT_EQ(game.cardBook.paidOut, largest);
    EXPECT_EQ(game.allTime.tookIn, largest);
    EXPECT_EQ(game.allTime.paidOut, largest);
    EXPECT_EQ(recordBytes(fileBytes(file()), 13), bytesOf(ChampionRecord{"", largest, largest, 0, 0, ""}));
    EXPECT_EQ(moneyFormat(game.allTime.tookIn), "%$340282350000000000000000000000000000000.00");
}

TEST_F(ChampionFile, AWriteThatFailsEndsTheProgramAndLeavesTheOldFileIntact) {
    // The old file is in place before the folder is listed, so the later comparison shows both a
    // leftover temporary file and a lost players.dat.
    const Bytes old = fileWith({{1, entry("KEEP", 99)}, {13, ChampionRecord{"", 10, 5, 0, 0, ""}}});
    writeAll(file(), old);
    const auto before = filesIn(dir.path);
    offerToCardList(game.cardBook, 1, entry("LOST", 150));
    // The statement runs in a child process, so the exit and the size limit do not reach the other
    // tests, while its changes to the folder are real and can be checked here. The limit of 300
    // bytes is below the 520 of a whole file, so the write fails partway.
    EXPECT_EXIT(
        {
            limitFileSize(300);  // the disk fills during the write
            updateChampionFile(game);
        },
        ::testing::ExitedWithCode(1), "players\\.dat: cannot write hoofbeat-.*\\.tmp: File too large");
    EXPECT_EQ(fileBytes(file()), old);
    EXPECT_EQ(filesIn(dir.path), before);  // nothing left behind
}

TEST_F(ChampionFile, AChampionFileThatCannotBeOpenedEndsTheProgram) {
    // A directory under that name cannot be used as a file even by the superuser, whom file
    // permissions would not stop.
    std::filesystem::create_directory(file());
    EXPECT_EXIT(updateChampionFile(game), ::testing::ExitedWithCode(1), "players\\.dat");
}

}  // namespace
}  // namespace hoofbeat::test
