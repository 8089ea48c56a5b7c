// The horses file: 25 blocks of eight 32-byte records, one block per race of
// the card, each raced block rewritten with a new field.
#include <algorithm>
#include <string>
#include <vector>

#include "game/core/game.h"
#include "machine/safe_files.h"

namespace hoofbeat {

namespace {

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

// One write, so that the file is always as the last whole write left it.
void writeBytes(Game& game, std::size_t offset, const unsigned char* bytes, std::size_t count) {
    announceFileWrite(game.platform, gameFilePath(game, horsesFileName), offset, {bytes, count}, false);
    if (!writeAt(game.horsesFile.fd(), {bytes, count}, offset))
        horsesFileFailed(game, "cannot write: " + systemReason());
}

// Up to count bytes from offset; fewer where the file ends.
std::size_t readBytes(Game& game, std::size_t offset, unsigned char* bytes, std::size_t count) {
    const long got = readAt(game.horsesFile.fd(), {bytes, count}, offset);
    if (got < 0) horsesFileFailed(game, "cannot read: " + systemReason());
    return static_cast<std::size_t>(got);
}

// A whole first file is made from new fields and put in place in one step,
// so that a failed first write leaves no file behind.
void createWholeFile(Game& game, const std::string& path) {
    std::vector<unsigned char> image(fileBytes, 0);
    for (int block = 1; block <= blocksInHorsesFile; ++block) {
        putField(image.data() + blockOffset(block), makeNewBlock(game));
    }
    announceFileWrite(game.platform, path, 0, image, true);
    const std::string failure = replaceFileWhole(path, image);
    if (!failure.empty()) horsesFileFailed(game, "cannot create: " + failure);
}

// Opens the file for reading and writing; true when it had to be made.
bool openOrCreate(Game& game) {
    const std::string path = gameFilePath(game, horsesFileName);
    OpenedFile opened = openRegularFile(path, true);
    const bool create = opened.missing;
    if (create) {
        createWholeFile(game, path);
        opened = openRegularFile(path, true);
    }
    if (!opened.file.isOpen()) horsesFileFailed(game, "cannot open: " + opened.reason);
    game.horsesFile = std::move(opened.file);
    return create;
}

// A block every race can use: all eight records present and raceable.
bool goodBlock(const unsigned char* bytes, std::size_t bytesRead) {
    if (bytesRead < blockBytes) return false;
    const Field field = takeField(bytes);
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
// run (cut short, or a record the game could not have written) is replaced
// by a new field, lowest block first; good blocks are left as they are.
void openHorsesFile(Game& game) {
    if (openOrCreate(game)) return;
    std::vector<unsigned char> image(fileBytes, 0);
    const std::size_t bytesRead = readBytes(game, 0, image.data(), fileBytes);

    // Consecutive replaced blocks go back in one write; the step past the
    // last block closes the last run.
    int firstReplaced = 0;
    for (int block = 1; block <= blocksInHorsesFile + 1; ++block) {
        const std::size_t offset = blockOffset(block);
        const bool replace = block <= blocksInHorsesFile &&
                             !goodBlock(image.data() + offset, bytesRead > offset ? bytesRead - offset : 0);
        if (replace) {
            putField(image.data() + offset, makeNewBlock(game));
            if (firstReplaced == 0) firstReplaced = block;
        } else if (firstReplaced != 0) {
            writeBytes(game, blockOffset(firstReplaced), image.data() + blockOffset(firstReplaced),
                       offset - blockOffset(firstReplaced));
            firstReplaced = 0;
        }
    }
}

// The block is checked again: the file may have been changed or cut short
// since it was opened, and a damaged block is replaced as at the opening.
std::array<HorseEntry, horsesPerRace> readBlock(Game& game, int raceNumber) {
    const std::size_t offset = blockOffset(game.raceBlock[static_cast<std::size_t>(raceNumber)]);
    std::array<unsigned char, blockBytes> bytes{};
    if (!goodBlock(bytes.data(), readBytes(game, offset, bytes.data(), bytes.size()))) {
        putField(bytes.data(), makeNewBlock(game));
        writeBytes(game, offset, bytes.data(), bytes.size());
    }
    return takeField(bytes.data());
}

void writeNewBlock(Game& game, int raceNumber) {
    std::array<unsigned char, blockBytes> bytes{};
    putField(bytes.data(), makeNewBlock(game));
    writeBytes(game, blockOffset(game.raceBlock[static_cast<std::size_t>(raceNumber)]), bytes.data(), bytes.size());
}

void closeHorsesFile(Game& game) {
    if (!game.horsesFile.isOpen()) return;
    if (!game.horsesFile.close()) horsesFileFailed(game, "cannot close: " + systemReason());
}

}  // namespace hoofbeat
