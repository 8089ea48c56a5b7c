/*
 * Checks the horses file: the 32-byte form of a horse, the rule for which horses can race, the
 * drawing of race blocks, and how the file is created, repaired, rewritten or refused. The file
 * tests write or damage horses.dat, run a CardGame through openHorsesFile, readBlock or
 * writeNewBlock, and look at the bytes left behind. Expected replacements come from newFields,
 * which runs a second game from the same seed; this works as long as the tested game has drawn
 * nothing else first. Tests built on AfterOneRun start from a good file that another game made and
 * closed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

using Bytes = std::vector<unsigned char>;
// A block is 8 records of 32 bytes, and the file is 25 blocks: 25 x 256 = 6400.
constexpr std::size_t blockSize = 256;
constexpr std::size_t fileSize = 6400;

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    // The temporary stream empties an existing file on opening and closes at the end of the
    // statement, so the bytes are in the file before the caller goes on.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Blocks count from 1, so block 7 is bytes 1536 to 1791. The image must hold the whole block,
// because the range is not checked.
Bytes blockOf(const Bytes& image, int block) {
    auto begin = image.begin() + static_cast<std::ptrdiff_t>((block - 1) * blockSize);
    return Bytes(begin, begin + blockSize);
}

// The blocks that differ between two whole files.
std::set<int> changedBlocks(const Bytes& before, const Bytes& after) {
    std::set<int> changed;
    for (int block = 1; block <= 25; ++block) {
        if (blockOf(before, block) != blockOf(after, block)) changed.insert(block);
    }
    return changed;
}

// A game with its tables loaded and its directory in a scratch folder.
struct CardGame {
    // Leaves the file unopened and the race blocks undrawn, so a test can set raceBlock or prepare
    // the file first. The seed fixes the random state, which lets newFields reproduce the fields
    // this game will make.
    explicit CardGame(const ScratchDir& dir, double seed = 5000) {
        loadConditionAndTuneWords(game.words);
        loadNameWords(game.words);
        fillRatingTable(game.ratingTable);
        game.random = seedRandom(seed);
        game.gameDir = dir.path.string() + "/";
    }
    VirtualGame vg;
    Game& game = *vg.game;
};

// The records of the new fields a game seeded so would make, one after another.
Bytes newFields(double seed, int count) {
    ScratchDir unused;
    CardGame twin(unused, seed);
    Bytes bytes;
    // The fields are drawn in sequence from one random state, so newFields(s, 2) begins with the
    // bytes of newFields(s, 1).
    for (int i = 0; i < count; ++i) {
        for (const HorseEntry& horse : makeNewBlock(twin.game)) {
            HorseRecord record = encodeHorse(horse);
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
    }
    return bytes;
}

// What a good field read back from the file keeps.
void expectRaceableField(const std::array<HorseEntry, 8>& field) {
    // Sets drop duplicates, so the size of 8 checked below means that no first or second name part
    // occurs twice in the field.
    std::set<std::string> parts1, parts2;
    for (const HorseEntry& horse : field) {
        EXPECT_TRUE(raceableHorse(horse));
        // Exact equality is meant: the stored single must be the very one the formula gives, such
        // as 1.5f for a rating of 10.
        EXPECT_EQ(horse.oddsValue, static_cast<float>(0.15 * horse.rating));
        EXPECT_EQ(horse.namePart1.size(), 11u);
        parts1.insert(horse.namePart1);
        parts2.insert(horse.namePart2);
    }
    EXPECT_EQ(parts1.size(), 8u);
    EXPECT_EQ(parts2.size(), 8u);
    EXPECT_TRUE(std::any_of(field.begin(), field.end(), [](const HorseEntry& h) { return h.rating == 10; }));
    EXPECT_TRUE(std::any_of(field.begin(), field.end(), [](const HorseEntry& h) { return h.rating >= 200; }));
}

TEST(HorseRecord, IsLaidOutByteForByte) {
    // Numbers are stored low byte first: 10.0f is 0x41200000 and becomes 00 00 20 41. The names
    // start at offsets 0 and 11, the fraction at 20 and 22, the rating at 24 and the odds value at
    // 28.
    const Bytes expected = {'l',  'a',  'z',  'y',  ' ', ' ', ' ', ' ', ' ', ' ', ' ',  // namePart1, 11
                            's',  't',  'a',  'l',  'l', 'i', 'o', 'n', ' ',            // namePart2, 9
                            0x03, 0x00, 0x02, 0x00,                                     // 3 and 2
                            0x00, 0x00, 0x20, 0x41,                                     // 10.0f
                            0x00, 0x00, 0xC0, 0x3F};                                    // 1.5f
    const HorseEntry horse{"lazy", "stallion", 3, 2, 10.0f, 1.5f};
    const HorseRecord record = encodeHorse(horse);
    EXPECT_EQ(Bytes(record.begin(), record.end()), expected);

    const HorseEntry back = decodeHorse(record);
    EXPECT_EQ(back.namePart1, "lazy       ");
    EXPECT_EQ(back.namePart2, "stallion ");
    EXPECT_EQ(back.oddsNumerator, 3);
    EXPECT_EQ(back.oddsDenominator, 2);
    EXPECT_EQ(back.rating, 10.0f);
    EXPECT_EQ(back.oddsValue, 1.5f);

    // Longer texts are cut to their fields; integers and singles keep every bit.
    const HorseEntry odd{"here's your day", "secretary!", -2, 300, -0.0f, std::numeric_limits<float>::denorm_min()};
    const HorseRecord oddRecord = encodeHorse(odd);
    EXPECT_EQ(std::string(oddRecord.begin(), oddRecord.begin() + 20), "here's yoursecretary");
    // -2 is 0xFFFE and 300 is 0x012C, low byte first. Negative zero has just its sign bit set, in
    // its last byte, and the smallest denormal just its lowest bit, in its first.
    EXPECT_EQ(Bytes(oddRecord.begin() + 20, oddRecord.end()),
              (Bytes{0xFE, 0xFF, 0x2C, 0x01, 0x00, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00}));
    // Compares bytes rather than values, since -0.0f equals 0.0f and a lost sign would go
    // unnoticed.
    EXPECT_EQ(encodeHorse(decodeHorse(oddRecord)), oddRecord);
}

TEST(HorseRecord, ARaceCanRunOnlyAWholeRatingFrom10To333WithTheOddsItsRatingGives) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float rating;
        float oddsValue;
        std::int16_t numerator;
        std::int16_t denominator;
        bool raceable;
    };
    // In a good row the numbers agree: rating 35 gives 5.25, quoted 11 to 2. The bad rows show
    // that there is no tolerance (1.5000001f), that 49.95 at 50 to 1 does not suit a rating of 10,
    // and that a right rating and odds value do not excuse a wrong fraction such as 3 to 3.
    const Case cases[] = {
        {10, 1.5f, 3, 2, true},        {333, 49.95f, 50, 1, true},
        {20, 3.0f, 3, 1, true},        {35, 5.25f, 11, 2, true},
        {0, 1.5f, 3, 2, false},        {9, 1.35f, 3, 2, false},
        {334, 50.1f, 50, 1, false},    {10.5f, 1.5f, 3, 2, false},
        {nan, 1.5f, 3, 2, false},      {inf, 1.5f, 3, 2, false},
        {10, 0, 3, 2, false},          {10, -1.5f, 3, 2, false},
        {10, nan, 3, 2, false},        {10, inf, 3, 2, false},
        {10, 1.4f, 3, 2, false},       {10, 50, 3, 2, false},
        {10, 3e38f, 3, 2, false},      {10, 49.95f, 50, 1, false},         // pays as a 333
        {10, 1.5000001f, 3, 2, false}, {10, 1.5f, -32768, -32768, false},  // two rows on the card
        {10, 1.5f, 3, 3, false},       {20, 3.0f, 3, 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raceableHorse(HorseEntry{"a", "b", c.numerator, c.denominator, c.rating, c.oddsValue}), c.raceable)
            << c.rating << " " << c.oddsValue << " " << c.numerator << ":" << c.denominator;
    }
}

TEST(RaceBlocks, AreTenDistinctBlocksEachDrawnUntilNew) {
    for (double seed = 0; seed < 200; seed += 1) {
        VirtualGame vg;
        vg.game->random = seedRandom(seed);
        // Copied after seeding and before the choice, so the replay starts from the same state as
        // the game.
        Random replay = vg.game->random;
        chooseRaceBlocks(*vg.game);
        std::vector<int> expected;
        while (expected.size() < 10) {
            int block = drawWhole(replay, 1, 25);
            // A repeated block is thrown away but has still used up a draw. The equal end states
            // checked below show that the game drew just as often.
            if (std::find(expected.begin(), expected.end(), block) == expected.end()) expected.push_back(block);
        }
        EXPECT_EQ(std::vector<int>(vg.game->raceBlock.begin() + 1, vg.game->raceBlock.end()), expected);
        EXPECT_EQ(vg.game->random.state, replay.state);
    }
}

TEST(HorsesFile, HorseJOfBlockBIsRecord8TimesBMinus8PlusJ) {
    ScratchDir dir;
    Bytes image;
    for (int n = 1; n <= 200; ++n) {  // record n carries n as its first name part
        // Rating 100 with odds 15 at 15 to 1 is raceable, since 0.15 x 100 = 15. Opening the file
        // therefore leaves these records alone and their numbers survive.
        HorseRecord record = encodeHorse(HorseEntry{std::to_string(n), "Bob", 15, 1, 100, 15});
        image.insert(image.end(), record.begin(), record.end());
    }
    writeBytes(dir.path / "horses.dat", image);
    CardGame cg(dir);
    // Race 1 uses block 1, race 2 block 25 and race 3 block 7. Horse 1 of block 7 is record 8 x 7
    // - 8 + 1 = 49, the 48 + j expected below.
    cg.game.raceBlock = {0, 1, 25, 7};
    openHorsesFile(cg.game);
    auto first = readBlock(cg.game, 1);
    auto last = readBlock(cg.game, 2);
    auto seventh = readBlock(cg.game, 3);
    for (int j = 1; j <= 8; ++j) {
        const auto marked = [j](const auto& field, int n) {
            // The blank after the number keeps record 1 from matching 10 or 193.
            return field[static_cast<std::size_t>(j - 1)].namePart1.starts_with(std::to_string(n) + " ");
        };
        EXPECT_TRUE(marked(first, j));
        EXPECT_TRUE(marked(last, 192 + j));
        EXPECT_TRUE(marked(seventh, 48 + j));
    }
    EXPECT_EQ(first[0].namePart1, "1          ");  // read back with the fill blanks
    EXPECT_EQ(first[0].namePart2, "Bob      ");

    writeNewBlock(cg.game, 2);
    closeHorsesFile(cg.game);
    const Bytes after = fileBytes(dir.path / "horses.dat");
    EXPECT_EQ(changedBlocks(image, after), std::set<int>{25});
    const Bytes made = newFields(5000, 1);  // horse 8 of block 25 is the file's last record
    // The last record starts at 199 x 32 = 6368 in the file and at 7 x 32 = 224 in its block.
    EXPECT_EQ(Bytes(after.begin() + 6368, after.end()), Bytes(made.begin() + 224, made.end()));
}

TEST(HorsesFile, AMissingFileIsMadeOf25NewFieldsBlock1First) {
    ScratchDir dir;
    CardGame cg(dir, 777);
    openHorsesFile(cg.game);
    // Read before the game closes the file, so the new file must be complete as soon as
    // openHorsesFile returns.
    const Bytes image = fileBytes(dir.path / "horses.dat");
    EXPECT_EQ(image.size(), fileSize);
    EXPECT_EQ(image, newFields(777, 25));
    for (int block = 1; block <= 25; ++block) {
        cg.game.raceBlock[1] = block;
        expectRaceableField(readBlock(cg.game, 1));
    }
    closeHorsesFile(cg.game);
}

class AfterOneRun : public ::testing::Test {
protected:
    AfterOneRun() {
        CardGame maker(dir, 31);
        openHorsesFile(maker.game);
        closeHorsesFile(maker.game);
        good = fileBytes(dir.path / "horses.dat");
    }
    ScratchDir dir;
    Bytes good;
};

// The three bytes past the last block must survive, so opening neither cuts nor rewrites a longer
// file. The unchanged random state shows that no field was made and discarded.
TEST_F(AfterOneRun, AGoodFileIsLeftAsItIsAndTakesNoDraw) {
    Bytes longer = good;
    longer.insert(longer.end(), {1, 2, 3});
    writeBytes(dir.path / "horses.dat", longer);
    CardGame cg(dir);
    const Random before = cg.game.random;
    openHorsesFile(cg.game);
    closeHorsesFile(cg.game);
    closeHorsesFile(cg.game);  // a second close does nothing
    EXPECT_EQ(fileBytes(dir.path / "horses.dat"), longer);
    EXPECT_EQ(cg.game.random.state, before.state);
}

TEST_F(AfterOneRun, AShortFileGetsNewFieldsForTheBlocksItDoesNotHoldWhole) {
    struct Case {
        std::size_t size;
        int firstReplaced;
    };
    // 3000 bytes hold 11 whole blocks (2816 bytes) and part of block 12, so 12 is the first
    // replaced. 6144 is exactly 24 blocks and 6399 lacks one byte of block 25, so both replace
    // just block 25.
    for (Case c : {Case{0, 1}, Case{100, 1}, Case{3000, 12}, Case{6144, 25}, Case{6399, 25}}) {
        writeBytes(dir.path / "horses.dat", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.size)));
        CardGame cg(dir, 99);
        openHorsesFile(cg.game);
        closeHorsesFile(cg.game);
        const Bytes after = fileBytes(dir.path / "horses.dat");
        ASSERT_EQ(after.size(), fileSize) << c.size;
        const std::size_t kept = static_cast<std::size_t>(c.firstReplaced - 1) * blockSize;
        EXPECT_EQ(Bytes(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(kept)),
                  Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(kept)))
            << c.size;
        // With block 12 as the first replaced, 26 - 12 = 14 new fields follow, drawn in rising
        // block order.
        EXPECT_EQ(Bytes(after.begin() + static_cast<std::ptrdiff_t>(kept), after.end()),
                  newFields(99, 26 - c.firstReplaced))
            << c.size;
    }
}

TEST_F(AfterOneRun, OnlyBlocksHoldingARecordNoRaceCanUseAreReplacedLowestFirst) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Damage {
        int record;  // 1..200
        float rating;
        float oddsValue;
        std::optional<std::pair<std::int16_t, std::int16_t>> fraction;  // none: as the record had it
    };
    // An empty fraction keeps the one on file. Record 33 gets 49.95 with 50 to 1, which agree with
    // each other but not with the rating of 10; record 77 has a matching rating and odds value but
    // a wrong fraction.
    const Damage cases[] = {{1, 0, 1.5f, {}},
                            {8, 10.5f, 1.5f, {}},
                            {100, 334, 50.1f, {}},
                            {200, 9, 1.35f, {}},
                            {57, nan, 1.5f, {}},
                            {58, 10, 0, {}},
                            {120, 10, -1.5f, {}},
                            {121, 10, nan, {}},
                            {199, 10, std::numeric_limits<float>::infinity(), {}},
                            {140, 10, 3e38f, {}},
                            {33, 10, 49.95f, std::pair<std::int16_t, std::int16_t>{50, 1}},
                            {77, 10, 1.5f, std::pair<std::int16_t, std::int16_t>{-32768, -32768}}};
    for (const Damage& d : cases) {
        Bytes damaged = good;
        auto at = damaged.begin() + static_cast<std::ptrdiff_t>((d.record - 1) * 32);
        HorseRecord record;
        std::copy(at, at + 32, record.begin());
        HorseEntry horse = decodeHorse(record);
        horse.rating = d.rating;
        horse.oddsValue = d.oddsValue;
        if (d.fraction) std::tie(horse.oddsNumerator, horse.oddsDenominator) = *d.fraction;
        record = encodeHorse(horse);
        std::copy(record.begin(), record.end(), at);
        // A second damaged block further on: both are replaced, the lower one first.
        const int block = (d.record + 7) / 8;
        // The block number rounds up: records 1 to 8 give 1, and record 57 gives 64 / 8 = 8. The
        // second block must be a different one, so it is 2 when the record itself lies in block
        // 25, as 199 and 200 do.
        const int other = block == 25 ? 2 : 25;
        // Byte 24 is the lowest byte of the first horse's rating. It is zero for whole ratings up
        // to 333, so 0x7F adds a small fraction.
        damaged[static_cast<std::size_t>((other - 1) * blockSize + 24)] = 0x7F;  // its rating no longer whole

        writeBytes(dir.path / "horses.dat", damaged);
        CardGame cg(dir, 12);
        openHorsesFile(cg.game);
        closeHorsesFile(cg.game);
        const Bytes after = fileBytes(dir.path / "horses.dat");
        EXPECT_EQ(changedBlocks(damaged, after), (std::set<int>{block, other})) << d.record;
        const Bytes made = newFields(12, 2);
        const int lower = std::min(block, other);
        const int upper = std::max(block, other);
        // The lower block gets the first field drawn, whether it holds the case's record or the
        // extra damage.
        EXPECT_EQ(blockOf(after, lower), Bytes(made.begin(), made.begin() + 256)) << d.record;
        EXPECT_EQ(blockOf(after, upper), Bytes(made.begin() + 256, made.end())) << d.record;
    }
}

TEST_F(AfterOneRun, ARaceRewritesOnlyItsOwnBlockWithANewField) {
    CardGame cg(dir, 4242);
    // These draws move the random state on, so the new field is judged by expectRaceableField and
    // not compared with newFields.
    chooseRaceBlocks(cg.game);
    openHorsesFile(cg.game);
    const auto field = readBlock(cg.game, 1);
    EXPECT_EQ(readBlock(cg.game, 1)[3].namePart2, field[3].namePart2);  // read again for the printed card
    writeNewBlock(cg.game, 1);
    const auto fresh = readBlock(cg.game, 1);
    closeHorsesFile(cg.game);
    const Bytes after = fileBytes(dir.path / "horses.dat");
    EXPECT_EQ(after.size(), fileSize);
    EXPECT_EQ(changedBlocks(good, after), std::set<int>{cg.game.raceBlock[1]});
    expectRaceableField(fresh);
}

// The file may change under the game between the opening and a race.
TEST_F(AfterOneRun, ABlockDamagedAfterTheOpeningIsReplacedWhenItIsRead) {
    // The first change zeroes block 7, from byte 6 x 256 = 1536, which leaves ratings of 0. The
    // second cuts the file 100 bytes into block 7, so the block can no longer be read whole.
    const std::function<void(const std::filesystem::path&)> damage[] = {
        [](const std::filesystem::path& file) {
            Bytes zeroed = fileBytes(file);
            std::fill_n(zeroed.begin() + 6 * blockSize, blockSize, 0);
            writeBytes(file, zeroed);
        },
        [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 6 * blockSize + 100); },
    };
    for (const auto& change : damage) {
        writeBytes(dir.path / "horses.dat", good);
        CardGame cg(dir, 55);
        cg.game.raceBlock[1] = 7;
        openHorsesFile(cg.game);
        // Must follow the opening, whose own check would otherwise find the damage before
        // readBlock does.
        change(dir.path / "horses.dat");
        const auto field = readBlock(cg.game, 1);
        closeHorsesFile(cg.game);
        expectRaceableField(field);
        // The replacement is stored as well as returned. That it is the first field for seed 55
        // shows that the opening made none.
        EXPECT_EQ(blockOf(fileBytes(dir.path / "horses.dat"), 7), newFields(55, 1));
    }
}

TEST_F(AfterOneRun, TenRacesRewriteTenDistinctBlocks) {
    CardGame cg(dir, 808);
    chooseRaceBlocks(cg.game);
    openHorsesFile(cg.game);
    std::set<int> raced;
    for (int race = 1; race <= 10; ++race) {
        // Each race must still find a good field after the earlier rewrites, so these have to stay
        // within their own blocks.
        expectRaceableField(readBlock(cg.game, race));
        writeNewBlock(cg.game, race);
        raced.insert(cg.game.raceBlock[static_cast<std::size_t>(race)]);
    }
    closeHorsesFile(cg.game);
    EXPECT_EQ(raced.size(), 10u);
    EXPECT_EQ(changedBlocks(good, fileBytes(dir.path / "horses.dat")), raced);
}

TEST(HorsesFileFailure, AFileThatCannotBeMadeOpenedOrWrittenEndsTheProgramNamingIt) {
    ScratchDir dir;
    {
        CardGame cg(dir);
        cg.game.gameDir = (dir.path / "missing").string() + "/";
        EXPECT_EXIT(openHorsesFile(cg.game), ::testing::ExitedWithCode(1),
                    "missing/horses.dat: cannot create: .*No such file or directory");
    }
    {
        // A first file that does not fit on the disk leaves no file at all.
        CardGame cg(dir);
        EXPECT_EXIT(
            {
                limitFileSize(4000);
                openHorsesFile(cg.game);
            },
            ::testing::ExitedWithCode(1), "horses.dat: cannot create: cannot write hoofbeat-.*\\.tmp: File too large");
        // The message names a hoofbeat-*.tmp file; neither that nor a partial horses.dat may
        // remain in the folder.
        EXPECT_EQ(filesIn(dir.path), std::vector<std::string>{});
    }
    {
        // A block that no longer fits is reported with the system's reason.
        CardGame maker(dir);
        openHorsesFile(maker.game);
        closeHorsesFile(maker.game);
        CardGame cg(dir);
        cg.game.raceBlock[1] = 25;
        openHorsesFile(cg.game);
        // 6144 bytes end just before block 25. Writing that block must grow the file to 6400, and
        // the limit of 6200 stops it part way.
        std::filesystem::resize_file(dir.path / "horses.dat", 6144);
        EXPECT_EXIT(
            {
                limitFileSize(6200);
                writeNewBlock(cg.game, 1);
            },
            ::testing::ExitedWithCode(1), "horses.dat: cannot write: ");
        std::filesystem::remove(dir.path / "horses.dat");
    }
}

TEST(HorsesFileFailure, AnythingButARegularFileEndsTheProgramSayingWhatItIsWithoutWaiting) {
    ScratchDir dir;
    const auto path = dir.path / "horses.dat";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* report;
    };
    // Opening a FIFO for reading normally waits for a writer, so the report has to come without
    // such a wait. Links are followed: the one to /dev/null is reported as a device, and one that
    // points to itself gives the system's loop error.
    const Case cases[] = {
        {"folder", [&] { std::filesystem::create_directory(path); }, "horses.dat: cannot open: is a folder"},
        {"FIFO", [&] { mkfifo(path.c_str(), 0644); }, "horses.dat: cannot open: is a FIFO"},
        {"link to a device", [&] { std::filesystem::create_symlink("/dev/null", path); },
         "horses.dat: cannot open: is a device"},
        {"link loop", [&] { std::filesystem::create_symlink(path, path); },
         "horses.dat: cannot open: Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        c.make();
        CardGame cg(dir);
        EXPECT_EXIT(openHorsesFile(cg.game), ::testing::ExitedWithCode(1), c.report) << c.what;
        // Deletes a link itself and not its target, so /dev/null stays, and frees the name for the
        // next case.
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace hoofbeat::test
