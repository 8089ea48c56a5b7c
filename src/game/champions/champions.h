#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hoofbeat {

struct Game;

// One entry of a record list, and one record of players.dat.
struct ChampionRecord {
    std::string name;  // up to 12 characters
    float amount = 0;  // 0 means an empty entry
    float amountBet = 0;
    std::int16_t oddsNumerator = 0;
    std::int16_t oddsDenominator = 0;
    std::string datePlayed;  // mm-dd-yy
};

inline constexpr int championCategories = 3;  // single payoff, most won, most lost
inline constexpr int championRanks = 3;

using ChampionList = std::array<ChampionRecord, championRanks>;

struct ChampionBook {
    std::array<ChampionList, championCategories> lists{};
    std::array<ChampionRecord, championCategories> pushedOff{};
    float tookIn = 0;
    float paidOut = 0;
};

// Record lists.
// Puts entry at the first rank whose amount it beats, moving the rest down;
// false when it beats none. dropped receives the entry moved off rank 3.
bool insertRanked(ChampionList& list, const ChampionRecord& entry, ChampionRecord& dropped);
// Category 1 single payoff, 2 most won on a card, 3 most lost on a card.
void offerToCardList(ChampionBook& cardBook, int category, const ChampionRecord& entry);
// The card's entries into the all-time lists, rank by rank; what falls off
// an all-time list is kept as that category's pushed-off record.
void mergeIntoAllTime(ChampionBook& allTime, const ChampionBook& cardBook);
// "mm-dd-yy" from the platform's "MM-DD-YYYY".
std::string recordDate(std::string_view today);

// players.dat: 13 records of 40 bytes.
inline constexpr std::string_view championFileName = "players.dat";
inline constexpr std::size_t championRecordSize = 40;
inline constexpr int championFileRecords = 13;
using ChampionRecordBytes = std::array<unsigned char, championRecordSize>;
ChampionRecordBytes encodeChampionRecord(const ChampionRecord& record);
ChampionRecord decodeChampionRecord(const ChampionRecordBytes& bytes);
// Reads the all-time lists (or starts anew on "y"), merges the card in, adds
// the card's takings and writes the file back whole.
void updateChampionFile(Game& game);

// The winner's circle.
char askViewChampions(Game& game);
void showWinnersCircle(Game& game);

}  // namespace hoofbeat
