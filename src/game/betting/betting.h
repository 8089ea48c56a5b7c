#pragma once
#include <array>
#include <string>

namespace hoofbeat {

inline constexpr int maxBets = 10;
inline constexpr int maxPlayers = 10;

struct Bet {
    float amount = 0;    // dollars, at least 2
    float horse = 0;     // 1 to 8
    std::string letter;  // "w", "p" or "s" as typed
    int kind = 0;        // 1 win, 2 place, 3 show
};

struct Player {
    std::string name;                 // up to 12 characters, upper case
    std::array<Bet, maxBets> bets{};  // this race's bets, slots 1..betCount meaningful
    int betCount = 0;
    float raceBet = 0;
    float raceWon = 0;
    float totalBet = 0;
    float totalWon = 0;
};

}  // namespace hoofbeat
