#include <cmath>
#include <cstring>
#include <limits>

#include "game/core/game.h"
#include "machine/safe_files.h"

namespace hoofbeat {

namespace {

constexpr std::size_t nameOffset = 0;
constexpr std::size_t nameSize = 12;
constexpr std::size_t amountOffset = 12;
constexpr std::size_t amountBetOffset = 20;
constexpr std::size_t numeratorOffset = 28;
constexpr std::size_t denominatorOffset = 30;
constexpr std::size_t dateOffset = 32;
constexpr std::size_t dateSize = 8;
constexpr std::size_t totalsRecord = 12;  // record 13, counted from 0
constexpr std::size_t championFileSize = championRecordSize * championFileRecords;

using FileBytes = std::array<unsigned char, championFileSize>;

void putText(ChampionRecordBytes& bytes, std::size_t offset, std::size_t size, std::string_view text) {
    for (std::size_t i = 0; i < size; ++i)
        bytes[offset + i] = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
}

void putLittleEndian(ChampionRecordBytes& bytes, std::size_t offset, std::size_t size, std::uint64_t value) {
    for (std::size_t i = 0; i < size; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

std::string getText(const ChampionRecordBytes& bytes, std::size_t offset, std::size_t size) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

std::uint64_t getLittleEndian(const ChampionRecordBytes& bytes, std::size_t offset, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{bytes[offset + i]} << (8 * i);
    return value;
}

// Through memcpy rather than std::bit_cast, which older standard libraries lack.
std::uint64_t bitsOf(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

double doubleOfBits(std::uint64_t bits) {
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

float getAmount(const ChampionRecordBytes& bytes, std::size_t offset) {
    return static_cast<float>(doubleOfBits(getLittleEndian(bytes, offset, 8)));
}

std::int16_t getInt16(const ChampionRecordBytes& bytes, std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(getLittleEndian(bytes, offset, 2)));
}

ChampionRecordBytes recordAt(const FileBytes& file, std::size_t record) {
    ChampionRecordBytes bytes{};
    std::memcpy(bytes.data(), file.data() + record * championRecordSize, championRecordSize);
    return bytes;
}

void putRecord(FileBytes& file, std::size_t record, const ChampionRecord& entry) {
    const ChampionRecordBytes bytes = encodeChampionRecord(entry);
    std::memcpy(file.data() + record * championRecordSize, bytes.data(), championRecordSize);
}

// Records 1-3, 5-7 and 9-11 hold the three lists, each followed by what was
// last pushed off it; record 13 holds the track's takings.
std::size_t listRecord(std::size_t category, std::size_t rank) { return category * (championRanks + 1) + rank; }
std::size_t pushedOffRecord(std::size_t category) { return listRecord(category, championRanks); }

// A stored amount the game could have written: finite and not below 0.
bool goodAmount(float amount) { return std::isfinite(amount) && amount >= 0; }

// A sum that would pass the largest single-precision value stays at it, so
// that what is shown and written is always a number.
float heldSum(float a, float b) {
    const float sum = a + b;
    return std::isinf(sum) ? std::numeric_limits<float>::max() : sum;
}

// A missing file, or one shorter than 13 records, reads as zero bytes past
// its end.
ChampionBook readChampionFile(Platform& p, const std::string& path) {
    FileBytes file{};
    const OpenedFile opened = openRegularFile(path, false);
    if (!opened.file.isOpen() && !opened.missing) failProgram(p, path, "cannot open for reading: " + opened.reason);
    if (opened.file.isOpen() && readAt(opened.file.fd(), file, 0) < 0)
        failProgram(p, path, "cannot read: " + systemReason());

    ChampionBook book;
    for (std::size_t c = 0; c < book.lists.size(); ++c) {
        for (std::size_t r = 0; r < book.lists[c].size(); ++r) {
            book.lists[c][r] = decodeChampionRecord(recordAt(file, listRecord(c, r)));
        }
        book.pushedOff[c] = decodeChampionRecord(recordAt(file, pushedOffRecord(c)));
    }
    // Each total only grows from 0; one that is not a finite amount of at
    // least 0 is damaged and starts again from 0, or it would stick for good.
    const ChampionRecordBytes totals = recordAt(file, totalsRecord);
    book.tookIn = goodAmount(getAmount(totals, amountOffset)) ? getAmount(totals, amountOffset) : 0;
    book.paidOut = goodAmount(getAmount(totals, amountBetOffset)) ? getAmount(totals, amountBetOffset) : 0;
    return book;
}

FileBytes championFileBytes(const ChampionBook& book) {
    FileBytes file{};
    for (std::size_t c = 0; c < book.lists.size(); ++c) {
        for (std::size_t r = 0; r < book.lists[c].size(); ++r) putRecord(file, listRecord(c, r), book.lists[c][r]);
        putRecord(file, pushedOffRecord(c), book.pushedOff[c]);
    }
    ChampionRecord totals;
    totals.amount = book.tookIn;
    totals.amountBet = book.paidOut;
    putRecord(file, totalsRecord, totals);
    return file;
}

}  // namespace

ChampionRecordBytes encodeChampionRecord(const ChampionRecord& record) {
    ChampionRecordBytes bytes{};
    putText(bytes, nameOffset, nameSize, record.name);
    putLittleEndian(bytes, amountOffset, 8, bitsOf(static_cast<double>(record.amount)));
    putLittleEndian(bytes, amountBetOffset, 8, bitsOf(static_cast<double>(record.amountBet)));
    putLittleEndian(bytes, numeratorOffset, 2, static_cast<std::uint16_t>(record.oddsNumerator));
    putLittleEndian(bytes, denominatorOffset, 2, static_cast<std::uint16_t>(record.oddsDenominator));
    putText(bytes, dateOffset, dateSize, record.datePlayed);
    return bytes;
}

// Text fields come back exactly as stored, fill blanks or zero bytes
// included, so a record read and written again keeps its bytes. Only amounts
// above 0 ever enter a list, and stakes and odds are never negative: a record
// with any other is damaged and reads as an empty entry.
ChampionRecord decodeChampionRecord(const ChampionRecordBytes& bytes) {
    ChampionRecord record;
    record.amount = getAmount(bytes, amountOffset);
    record.amountBet = getAmount(bytes, amountBetOffset);
    record.oddsNumerator = getInt16(bytes, numeratorOffset);
    record.oddsDenominator = getInt16(bytes, denominatorOffset);
    if (!goodAmount(record.amount) || !goodAmount(record.amountBet) || record.oddsNumerator < 0 ||
        record.oddsDenominator < 0) {
        return ChampionRecord{};
    }
    record.name = getText(bytes, nameOffset, nameSize);
    record.datePlayed = getText(bytes, dateOffset, dateSize);
    return record;
}

// The file is written whole beside the old one and then put in its place,
// so that it is always either the old file or the new one.
void updateChampionFile(Game& game) {
    Platform& p = game.platform;
    const std::string path = gameFilePath(game, championFileName);
    // A new file starts from empty lists; whatever holds the name must still
    // be a file the new one may replace.
    const std::string notAFile = notRegularReason(path);
    if (!notAFile.empty()) failProgram(p, path, notAFile);
    ChampionBook allTime = game.newChampionFile == 'y' ? ChampionBook{} : readChampionFile(p, path);

    game.cardBook.tookIn = 0;
    game.cardBook.paidOut = 0;
    for (int i = 0; i < game.playerCount; ++i) {
        game.cardBook.tookIn = heldSum(game.cardBook.tookIn, game.players[static_cast<std::size_t>(i)].totalBet);
        game.cardBook.paidOut = heldSum(game.cardBook.paidOut, game.players[static_cast<std::size_t>(i)].totalWon);
    }
    mergeIntoAllTime(allTime, game.cardBook);
    allTime.tookIn = heldSum(allTime.tookIn, game.cardBook.tookIn);
    allTime.paidOut = heldSum(allTime.paidOut, game.cardBook.paidOut);
    const FileBytes bytes = championFileBytes(allTime);
    announceFileWrite(p, path, 0, bytes, true);
    const std::string failure = replaceFileWhole(path, bytes);
    if (!failure.empty()) failProgram(p, path, failure);
    game.allTime = allTime;
}

}  // namespace hoofbeat
