#pragma once
// host/party: the players' phones: the game as each phone may see it, the rules of what a phone may type, the web
// server, its address and QR code.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/party/party_inbox.h"

namespace hoofbeat {

inline constexpr int mostBetsARace = 10;

// The field of the bet form the game asks for.
enum class BetField { None, Amount, Horse, Type };

struct PartyBet {
    std::string amount, horse, type;  // as the game took them
};

struct PartyHorse {
    int number = 0;
    std::string name, odds;  // empty when the card is printed, not shown
};

// A player's result of the race, as the results board shows it.
struct PartyEarnings {
    std::string raceBet, raceWon, raceNet, totalBet, totalWon, totalNet;
};

// The game as its screens and the course have told it, read on the game's
// thread and answered to the phones from the server's.
struct PartyGame {
    std::vector<std::string> players;  // once the card's names are entered
    std::string phase = "setup";       // setup, card, betting, race, results, over, ended
    int race = 0;
    int turn = 0;  // the player whose bet form is up, from 1; 0 none
    BetField field = BetField::None;
    bool lineEmpty = true;      // nothing typed yet at the field asked
    bool keysInFlight = false;  // a phone's bet is being typed
    std::vector<PartyHorse> horses;
    std::vector<std::vector<PartyBet>> bets;  // each player's of this race
    std::vector<int> order;                   // the race's order, leader first
    std::array<int, 3> finish{};
    std::vector<std::array<std::string, 4>> prices;  // horse, win, place, show
    std::vector<std::optional<PartyEarnings>> earnings;
};

// Why a phone's request is refused; None when it is taken.
enum class PartyRefusal { None, NoSuchPlayer, Claimed, NotYourTurn, BadField, Busy };

class PartyRoom {
public:
    explicit PartyRoom(PartyInbox& inbox) : inbox_(inbox) {}

    // The game's thread: a change of what the game shows.
    template <typename Change>
    void update(Change&& change) {
        {
            const std::lock_guard lock(mutex_);
            change(game_);
            ++version_;
        }
        changed_.notify_all();
    }

    // A phone takes a player's place: the token it keeps for it, or why not.
    PartyRefusal claim(int player, std::string& token);
    // The player a token holds, from 1; 0 for none.
    int playerOf(const std::string& token);
    // The keyboard gives a player's place back: the next phone may take it.
    void release(int player);
    std::vector<bool> claims();
    std::vector<std::string> players();

    // A bet of the player's, typed as the keyboard would at the bet form, or
    // the empty amount that ends the player's bets.
    PartyRefusal bet(int player, const std::string& amount, const std::string& horse, const std::string& type);
    PartyRefusal noMoreBets(int player);

    // What a phone sees: the player's own, and the game's public face (JSON).
    std::string view(int player);
    // Waits up to `longest` for a version past `since`; the version now.
    std::uint64_t waitForChange(std::uint64_t since, std::chrono::milliseconds longest);
    // Ends every wait: the server is stopping.
    void close();

private:
    PartyRefusal mayType(int player) const;
    void type(const std::string& keys);

    PartyInbox& inbox_;
    std::mutex mutex_;
    std::condition_variable changed_;
    PartyGame game_;
    std::vector<std::string> tokens_;  // each player's phone, empty while free
    std::uint64_t version_ = 1;
    bool closed_ = false;
};

// The game's own rules of each field of a bet, as the form checks them.
bool isBetAmount(const std::string& text);
bool isBetHorse(const std::string& text);
bool isBetType(const std::string& text);

}  // namespace hoofbeat
