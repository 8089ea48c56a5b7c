/*
 * Keeps record lists in falling order of amount, first for the card and then, by merging, for all
 * time.
 */
#include "game/champions/champions.h"

namespace hoofbeat {

bool insertRanked(ChampionList& list, const ChampionRecord& entry, ChampionRecord& dropped) {
    for (std::size_t rank = 0; rank < list.size(); ++rank) {
        // A tie goes below the older entry, and an amount of 0 cannot displace even an empty one.
        if (entry.amount > list[rank].amount) {
            dropped = list.back();
            // Shifting from the end keeps each record until it is copied: 50 put into 90, 40, 10
            // gives 90, 50, 40.
            for (std::size_t r = list.size() - 1; r > rank; --r) list[r] = list[r - 1];
            list[rank] = entry;
            return true;
        }
    }
    return false;
}

void offerToCardList(ChampionBook& cardBook, int category, const ChampionRecord& entry) {
    ChampionRecord dropped;
    insertRanked(cardBook.lists[static_cast<std::size_t>(category - 1)], entry, dropped);
}

void mergeIntoAllTime(ChampionBook& allTime, const ChampionBook& cardBook) {
    for (std::size_t c = 0; c < allTime.lists.size(); ++c) {
        for (const ChampionRecord& entry : cardBook.lists[c]) {
            ChampionRecord dropped;
            if (insertRanked(allTime.lists[c], entry, dropped)) allTime.pushedOff[c] = dropped;
        }
    }
}

std::string recordDate(std::string_view today) {
    // Needs at least 8 characters, or substr throws.
    return std::string(today.substr(0, 6)) + std::string(today.substr(8, 2));
}

}  // namespace hoofbeat
