#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/game.h"

namespace hoofbeat {

namespace {

constexpr std::string_view championFileName = "players.dat";
// Written whole beside the champion file, then renamed over it, so the file
// is always either the old one or the new one, never half written.
constexpr std::string_view championTempName = "players.tmp";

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

float damagedTotalAsZero(float total) { return std::isfinite(total) && total >= 0 ? total : 0; }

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

std::string lastError() { return std::error_code(errno, std::generic_category()).message(); }

// A file shorter than 13 records reads as zero bytes past its end.
ChampionBook readChampionFile(Platform& p, const std::string& path) {
    FileBytes file{};
    std::ifstream in(path, std::ios::binary);
    if (!in) failProgram(p, path, "cannot open for reading: " + lastError());
    in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (in.bad()) failProgram(p, path, "cannot read: " + lastError());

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
    book.tookIn = damagedTotalAsZero(getAmount(totals, amountOffset));
    book.paidOut = damagedTotalAsZero(getAmount(totals, amountBetOffset));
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

void writeChampionFile(Game& game, const std::string& path, const ChampionBook& book) {
    Platform& p = game.platform;
    const std::string tempPath = game.gameDir + std::string(championTempName);
    const FileBytes file = championFileBytes(book);
    std::error_code ignored;
    {
        std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
        if (!out) failProgram(p, path, "cannot write " + tempPath + ": " + lastError());
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        out.close();
        if (!out) {
            const std::string reason = "cannot write " + tempPath + ": " + lastError();
            std::filesystem::remove(tempPath, ignored);
            failProgram(p, path, reason);
        }
    }
    std::error_code renamed;
    std::filesystem::rename(tempPath, path, renamed);
    if (renamed) {
        std::filesystem::remove(tempPath, ignored);
        failProgram(p, path, "cannot replace: " + renamed.message());
    }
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
// above 0 ever enter a list: any other amount is a damaged record.
ChampionRecord decodeChampionRecord(const ChampionRecordBytes& bytes) {
    ChampionRecord record;
    record.amount = getAmount(bytes, amountOffset);
    if (!std::isfinite(record.amount) || record.amount < 0) return ChampionRecord{};
    record.name = getText(bytes, nameOffset, nameSize);
    record.amountBet = getAmount(bytes, amountBetOffset);
    record.oddsNumerator = getInt16(bytes, numeratorOffset);
    record.oddsDenominator = getInt16(bytes, denominatorOffset);
    record.datePlayed = getText(bytes, dateOffset, dateSize);
    return record;
}

void updateChampionFile(Game& game) {
    Platform& p = game.platform;
    const std::string path = gameFilePath(game, championFileName);
    {
        std::ofstream create(path, std::ios::binary | std::ios::app);
        if (!create) failProgram(p, path, "cannot open: " + lastError());
    }
    // A new file starts from empty lists; the old one is replaced only once
    // the new one is written whole.
    ChampionBook allTime = game.newChampionFile == 'y' ? ChampionBook{} : readChampionFile(p, path);

    game.cardBook.tookIn = 0;
    game.cardBook.paidOut = 0;
    for (int i = 0; i < game.playerCount; ++i) {
        game.cardBook.tookIn += game.players[static_cast<std::size_t>(i)].totalBet;
        game.cardBook.paidOut += game.players[static_cast<std::size_t>(i)].totalWon;
    }
    mergeIntoAllTime(allTime, game.cardBook);
    allTime.tookIn += game.cardBook.tookIn;
    allTime.paidOut += game.cardBook.paidOut;
    writeChampionFile(game, path, allTime);
    game.allTime = allTime;
}

}  // namespace hoofbeat
