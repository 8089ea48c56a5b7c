// The horses file: 25 blocks of eight 32-byte records, one block per race of
// the card, each raced block rewritten with a new field.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/game.h"

namespace hoofbeat {

namespace {

constexpr std::string_view horsesFileName = "horses.dat";
constexpr std::size_t blockBytes = horseRecordSize * horsesPerRace;
constexpr std::size_t fileBytes = horseRecordSize * horsesFileRecords;
using Field = std::array<HorseEntry, horsesPerRace>;

[[noreturn]] void horsesFileFailed(Game& game, std::string_view reason) {
    failProgram(game.platform, gameFilePath(game, horsesFileName), reason);
}

std::size_t blockOffset(int block) { return static_cast<std::size_t>(block - 1) * blockBytes; }

void putField(unsigned char* bytes, const Field& field) {
    for (const HorseEntry& horse : field) {
        const HorseRecord record = encodeHorse(horse);
        bytes = std::copy(record.begin(), record.end(), bytes);
    }
}

Field takeField(const unsigned char* bytes) {
    Field field;
    for (HorseEntry& horse : field) {
        HorseRecord record;
        std::copy(bytes, bytes + horseRecordSize, record.begin());
        horse = decodeHorse(record);
        bytes += horseRecordSize;
    }
    return field;
}

// One write, flushed, so that the file is always as the last whole write left it.
void writeBytes(Game& game, std::size_t offset, const unsigned char* bytes, std::size_t count) {
    std::fstream& file = game.horsesFile;
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    file.flush();
    if (!file) horsesFileFailed(game, "cannot write");
}

// Opens the file for reading and writing, making it empty when it is missing.
void openOrCreate(Game& game) {
    const std::string path = gameFilePath(game, horsesFileName);
    std::fstream& file = game.horsesFile;
    constexpr auto readWrite = std::ios::in | std::ios::out | std::ios::binary;
    file.open(path, readWrite);
    if (file.is_open()) return;
    std::error_code error;
    if (std::filesystem::exists(path, error) || error) horsesFileFailed(game, "cannot open");
    file.clear();
    file.open(path, readWrite | std::ios::trunc);
    if (!file.is_open()) horsesFileFailed(game, "cannot create");
}

// A block every race can use: all eight records present and raceable.
bool goodBlock(const std::vector<unsigned char>& image, std::size_t bytesRead, int block) {
    if (blockOffset(block) + blockBytes > bytesRead) return false;
    const Field field = takeField(image.data() + blockOffset(block));
    return std::all_of(field.begin(), field.end(), raceableHorse);
}

}  // namespace

void chooseRaceBlocks(Game& game) {
    for (int i = 1; i <= maxRaces; ++i) {
        const auto earlier = game.raceBlock.begin() + 1;
        int& block = game.raceBlock[static_cast<std::size_t>(i)];
        do {
            block = drawWhole(game.random, 1, blocksInHorsesFile);
        } while (std::find(earlier, earlier + (i - 1), block) != earlier + (i - 1));
    }
}

// A missing file is made whole from new fields, and a block no race could
// run (cut short, or a rating or odds value out of its range) is replaced by
// a new field, lowest block first; good blocks are left as they are.
void openHorsesFile(Game& game) {
    openOrCreate(game);
    std::fstream& file = game.horsesFile;
    std::vector<unsigned char> image(fileBytes, 0);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(fileBytes));
    if (file.bad()) horsesFileFailed(game, "cannot read");
    const auto bytesRead = static_cast<std::size_t>(file.gcount());
    file.clear();

    // Consecutive replaced blocks go back in one write; the step past the
    // last block closes the last run.
    int firstReplaced = 0;
    for (int block = 1; block <= blocksInHorsesFile + 1; ++block) {
        const bool replace = block <= blocksInHorsesFile && !goodBlock(image, bytesRead, block);
        if (replace) {
            putField(image.data() + blockOffset(block), makeNewBlock(game));
            if (firstReplaced == 0) firstReplaced = block;
        } else if (firstReplaced != 0) {
            writeBytes(game, blockOffset(firstReplaced), image.data() + blockOffset(firstReplaced),
                       blockOffset(block) - blockOffset(firstReplaced));
            firstReplaced = 0;
        }
    }
}

std::array<HorseEntry, horsesPerRace> readBlock(Game& game, int raceNumber) {
    std::fstream& file = game.horsesFile;
    std::array<unsigned char, blockBytes> bytes{};
    file.seekg(static_cast<std::streamoff>(blockOffset(game.raceBlock[static_cast<std::size_t>(raceNumber)])));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) horsesFileFailed(game, "cannot read");
    return takeField(bytes.data());
}

void writeNewBlock(Game& game, int raceNumber) {
    std::array<unsigned char, blockBytes> bytes{};
    putField(bytes.data(), makeNewBlock(game));
    writeBytes(game, blockOffset(game.raceBlock[static_cast<std::size_t>(raceNumber)]), bytes.data(), bytes.size());
}

void closeHorsesFile(Game& game) {
    if (!game.horsesFile.is_open()) return;
    game.horsesFile.close();
    if (!game.horsesFile) horsesFileFailed(game, "cannot close");
}

}  // namespace hoofbeat
