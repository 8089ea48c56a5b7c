#include "core/tables.h"

#include <cstddef>

namespace hoofbeat {
namespace {

// Order and content are fixed: repeated entries weight the random draws, and
// trailing blanks are part of the words.
constexpr std::array<std::string_view, wordListSize> wordList = {
    // Track conditions: "normal" twice, so it comes up in 2 races of 5.
    "slow", "normal", "sloppy", "fast", "normal",
    // Tune tokens A: notes and octaves.
    "a", "b", "c", "d", "e", "f", "g", "o2", "o3", "o3", "o4",
    // Tune tokens B: octaves, notes and lengths.
    "o2", "o3", "o4", "o3", "c", "e", "g", "c", "l2", "l4", "l4", "l8", "l8",
    // Tune tokens C: octaves, notes and lengths.
    "o2", "o3", "o4", "c", "c", "c", "l2", "l2", "c", "l4", "l8", "l16",
    // First words of horse names; "young " keeps its blank.
    "dull", "tall", "short", "I'm your", "good time", "quiet", "good", "bad",
    "warm", "cold", "sharp", "crazy", "wild", "loud", "lazy", "small",
    "fat", "thin", "what's my", "tired", "round", "no one's", "rough", "large",
    "tiny", "rude", "polite", "gentle", "strong", "weak", "mad", "sad",
    "great", "winning", "losing", "fast", "slow", "smart", "funny", "dry",
    "wet", "slick", "pale", "likable", "leading", "shut the", "single", "twin",
    "worried", "mild", "old", "young ", "open", "genius", "bye-bye", "new",
    "growing", "hungry", "thirsty", "smiling", "simple", "giant", "sloppy", "blue",
    "green", "silver", "red", "orange", "purple", "gray", "rich", "poor",
    "gold", "bronze", "odd", "beige", "crying", "foolish", "calm", "best",
    "here's your", "average", "medium", "rare", "so long", "see a", "tell my", "noisy",
    "famous", "hello", "call the", "bet my", "half a", "call me", "it's a", "get my",
    "have a", "hold the", "on time", "sell my",
    // Second words of horse names; "Oscar " and "girl " keep their blank, "steed" stands twice.
    "Oscar ", "Mops", "Bob", "Susie", "Brandy", "Harry", "David", "Murray",
    "Dot", "Dianne", "Jack", "Rich", "Mike", "Lisa", "spy", "Abe",
    "Fred", "lady", "Jane", "Tommy", "tank", "boat", "brother", "jalopy",
    "scooter", "girl ", "boy", "man", "woman", "sister", "friend", "mother",
    "father", "wife", "husband", "grandma", "grandpa", "uncle", "cousin", "niece",
    "aunt", "nephew", "king", "son", "daughter", "horse", "stallion", "pony",
    "mare", "nag", "steed", "mustang", "bull", "philly", "colt", "monkey",
    "donkey", "lion", "tiger", "mouse", "fox", "wolf", "sloth", "baboon",
    "turkey", "whale", "hawk", "gorilla", "steed", "goldfish", "rabbit", "otter",
    "dog", "cat", "iguana", "house", "bronco", "room", "wall", "brick",
    "lawyer", "doctor", "senator", "secretary", "janitor", "writer", "dancer", "president",
    "reporter", "mechanic", "clerk", "butler", "judge", "giraffe", "maid", "moon",
    "planet", "star", "meteor", "galaxy",
};

// Copies the next N words of the list into a table, entry 1 first, and
// returns the position after the last word taken.
template <std::size_t N>
int loadTable(std::array<std::string, N>& table, int firstPosition)
{
    for (std::size_t k = 0; k < N; ++k) {
        table[k] = std::string(wordListEntry(firstPosition + static_cast<int>(k)));
    }
    return firstPosition + static_cast<int>(N);
}

}  // namespace

std::string_view wordListEntry(int position)
{
    if (position < 1 || position > wordListSize) {
        return {};
    }
    return wordList[static_cast<std::size_t>(position - 1)];
}

void loadConditionAndTuneWords(WordTables& tables)
{
    int next = 1;
    next = loadTable(tables.trackConditionWords, next);
    next = loadTable(tables.tuneTokensA, next);
    next = loadTable(tables.tuneTokensB, next);
    loadTable(tables.tuneTokensC, next);
}

void loadNameWords(WordTables& tables)
{
    constexpr int firstNamePosition = 42;
    const int next = loadTable(tables.nameWords1, firstNamePosition);
    loadTable(tables.nameWords2, next);
}

void fillRatingTable(RatingTable& table)
{
    table[0] = 0.0f;
    for (std::size_t i = 1; i < table.size(); ++i) {
        table[i] = static_cast<float>(i);
    }
}

}  // namespace hoofbeat
