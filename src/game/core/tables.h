#pragma once

#include <array>
#include <string>
#include <string_view>

namespace hoofbeat {

// The tables filled once from the fixed word list; entry k is element k-1.
struct WordTables {
    std::array<std::string, 5> trackConditionWords;
    std::array<std::string, 11> tuneTokensA;
    std::array<std::string, 13> tuneTokensB;
    std::array<std::string, 12> tuneTokensC;
    std::array<std::string, 100> nameWords1;
    std::array<std::string, 100> nameWords2;
};

inline constexpr int wordListSize = 241;

// Entry 1..241 of the fixed word list; an empty text outside that range.
std::string_view wordListEntry(int position);

// Positions 1..41: the track conditions and the three tune token tables.
void loadConditionAndTuneWords(WordTables& tables);

// Positions 42..241: the first and the second name-word lists.
void loadNameWords(WordTables& tables);

// Indexed 1..333 directly; entry i holds i, element 0 is unused.
using RatingTable = std::array<float, 334>;

void fillRatingTable(RatingTable& table);

}  // namespace hoofbeat
