/*
 * Holds the one copy of the game that the game's thread changes and the phones' requests read, and
 * turns a phone's bet into keys for the inbox. The public methods here do their work on it under
 * the mutex, and mayType and type expect it to be held already. A claim, release or bet raises
 * version_ under the lock and notifies after it, which wakes the calls sleeping in waitForChange;
 * view then gives the new state with its version. The token handed out by claim is what playerOf
 * later turns back into a player's number.
 */
#include "host/party/party_room.h"

#include <cstdlib>

#include "host/party/party_secret.h"
#include "host/start/key_decoding.h"
#include "machine/trace.h"

namespace hoofbeat {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string fieldName(BetField field) {
    switch (field) {
        case BetField::Amount:
            return "amount";
        case BetField::Horse:
            return "horse";
        case BetField::Type:
            return "type";
        case BetField::None:
            break;
    }
    return "";
}

// What `write` returns goes in as it is, so it must be valid JSON already: texts have to pass
// through jsonString there.
template <typename Item, typename Write>
std::string jsonList(const std::vector<Item>& items, Write write) {
    std::string out = "[";
    for (const Item& item : items) {
        // The bracket alone is one character, so a longer text means an item stands before this
        // one.
        if (out.size() > 1) out += ',';
        out += write(item);
    }
    return out + "]";
}

std::string earningsJson(const PartyEarnings& e) {
    return "{\"raceBet\":" + jsonString(e.raceBet) + ",\"raceWon\":" + jsonString(e.raceWon) +
           ",\"raceNet\":" + jsonString(e.raceNet) + ",\"totalBet\":" + jsonString(e.totalBet) +
           ",\"totalWon\":" + jsonString(e.totalWon) + ",\"totalNet\":" + jsonString(e.totalNet) + "}";
}

}  // namespace

// "2", "2.50" and "10." pass; ".5", "1.99", "1e3" and "-5" do not. Since only digits and one point
// get through, an amount cannot carry an Enter into the keys typed.
bool isBetAmount(const std::string& text) {
    // Digits, perhaps a point and more digits: the amounts the form takes as typed.
    if (text.empty() || text.size() > 8 || !isDigit(text.front())) return false;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (!isDigit(c)) {
            return false;
        }
    }
    return std::strtod(text.c_str(), nullptr) >= 2;
}

bool isBetHorse(const std::string& text) { return text.size() == 1 && text[0] >= '1' && text[0] <= '8'; }

bool isBetType(const std::string& text) { return text == "w" || text == "p" || text == "s"; }

// `token` is written only on success; a refusal leaves the place and the version as they were.
PartyRefusal PartyRoom::claim(int player, std::string& token) {
    {
        const std::lock_guard lock(mutex_);
        if (player < 1 || player > static_cast<int>(game_.players.size())) return PartyRefusal::NoSuchPlayer;
        // The table gets its size here, from the names entered by now; tokens already given stay.
        // Until a first claim it may be empty, so the other methods check its size too.
        tokens_.resize(game_.players.size());
        std::string& held = tokens_[static_cast<std::size_t>(player - 1)];
        if (!held.empty()) return PartyRefusal::Claimed;
        const std::optional<std::string> made = randomToken();
        if (!made) return PartyRefusal::Busy;
        held = token = *made;
        ++version_;
        inbox_.pushNotice(game_.players[static_cast<std::size_t>(player - 1)] + "'s phone has joined");
    }
    changed_.notify_all();
    return PartyRefusal::None;
}

// Goes on past a match, so that the time taken does not tell which place matched. Free places are
// skipped: their empty token would equal the empty one of a request that sends none.
int PartyRoom::playerOf(const std::string& token) {
    const std::lock_guard lock(mutex_);
    int player = 0;
    for (std::size_t i = 0; i < tokens_.size(); ++i)
        if (!tokens_[i].empty() && sameSecret(tokens_[i], token)) player = static_cast<int>(i) + 1;
    return player;
}

// Once the token is cleared, the phone that held it is no player to playerOf.
void PartyRoom::release(int player) {
    {
        const std::lock_guard lock(mutex_);
        if (player < 1 || player > static_cast<int>(tokens_.size())) return;
        tokens_[static_cast<std::size_t>(player - 1)].clear();
        ++version_;
    }
    changed_.notify_all();
}

std::vector<bool> PartyRoom::claims() {
    const std::lock_guard lock(mutex_);
    std::vector<bool> claimed(game_.players.size(), false);
    for (std::size_t i = 0; i < tokens_.size() && i < claimed.size(); ++i) claimed[i] = !tokens_[i].empty();
    return claimed;
}

std::vector<std::string> PartyRoom::players() {
    const std::lock_guard lock(mutex_);
    return game_.players;
}

// The caller holds the mutex and passes a player from 1, since the index below is player - 1. Keys
// may start only at an empty amount field with no earlier keys on their way, or they would mix
// with a line half typed. A player with nine bets may add a tenth; with ten the answer is Busy.
PartyRefusal PartyRoom::mayType(int player) const {
    if (game_.phase != "betting" || game_.turn != player) return PartyRefusal::NotYourTurn;
    if (game_.field != BetField::Amount || !game_.lineEmpty || game_.keysInFlight) return PartyRefusal::Busy;
    const auto& bets = game_.bets;
    if (player > static_cast<int>(bets.size()) ||
        static_cast<int>(bets[static_cast<std::size_t>(player - 1)].size()) >= mostBetsARace)
        return PartyRefusal::Busy;
    return PartyRefusal::None;
}

// Called with the mutex held. Nothing in the room clears keysInFlight again: that takes a change
// made through update, and until then mayType answers Busy.
void PartyRoom::type(const std::string& keys) {
    game_.keysInFlight = true;
    ++version_;
    inbox_.pushKeys(keys);
}

PartyRefusal PartyRoom::bet(int player, const std::string& amount, const std::string& horse, const std::string& type) {
    if (!isBetAmount(amount) || !isBetHorse(horse) || !isBetType(type)) return PartyRefusal::BadField;
    {
        // The check and the typing share one lock, so two requests at once cannot both find the
        // form free.
        const std::lock_guard lock(mutex_);
        if (const PartyRefusal refusal = mayType(player); refusal != PartyRefusal::None) return refusal;
        const char enter = static_cast<char>(enterKeyCode);
        // An amount of 5 on horse 3 to win is typed as 5, Enter, 3, Enter, w, Enter. The parameter
        // `type` hides the method, hence `this->`.
        this->type(amount + enter + horse + enter + type + enter);
    }
    changed_.notify_all();
    return PartyRefusal::None;
}

PartyRefusal PartyRoom::noMoreBets(int player) {
    {
        const std::lock_guard lock(mutex_);
        if (const PartyRefusal refusal = mayType(player); refusal != PartyRefusal::None) return refusal;
        // mayType has made sure the line is empty, so this Enter enters an empty amount.
        type(std::string(1, static_cast<char>(enterKeyCode)));
    }
    changed_.notify_all();
    return PartyRefusal::None;
}

std::string PartyRoom::view(int player) {
    const std::lock_guard lock(mutex_);
    const PartyGame& g = game_;
    // Worked out here again because claims() would lock the mutex a second time, which std::mutex
    // does not allow.
    std::vector<bool> claimed(g.players.size(), false);
    for (std::size_t i = 0; i < tokens_.size() && i < claimed.size(); ++i) claimed[i] = !tokens_[i].empty();
    std::string out = "{\"version\":" + std::to_string(version_) + ",\"phase\":" + jsonString(g.phase) +
                      ",\"race\":" + std::to_string(g.race) + ",\"turn\":" + std::to_string(g.turn) +
                      ",\"me\":" + std::to_string(player);
    out += ",\"players\":" + jsonList(g.players, [](const std::string& name) { return jsonString(name); });
    std::string claimList = "[";
    for (std::size_t i = 0; i < claimed.size(); ++i)
        claimList += std::string(i ? "," : "") + (claimed[i] ? "true" : "false");
    out += ",\"claimed\":" + claimList + "]";
    out += ",\"horses\":" + jsonList(g.horses, [](const PartyHorse& h) {
               return "[" + std::to_string(h.number) + "," + jsonString(h.name) + "," + jsonString(h.odds) + "]";
           });
    out += ",\"order\":" + jsonList(g.order, [](int lane) { return std::to_string(lane); });
    out += ",\"finish\":[" + std::to_string(g.finish[0]) + "," + std::to_string(g.finish[1]) + "," +
           std::to_string(g.finish[2]) + "]";
    out += ",\"prices\":" + jsonList(g.prices, [](const std::array<std::string, 4>& row) {
               return "[" + jsonString(row[0]) + "," + jsonString(row[1]) + "," + jsonString(row[2]) + "," +
                      jsonString(row[3]) + "]";
           });
    // Only the player's own bets and earnings: the others' stay theirs.
    const auto index = static_cast<std::size_t>(player - 1);
    // For player 0 the index wraps round to a huge number, so the player is tested first.
    if (player >= 1 && index < g.bets.size()) {
        out += ",\"bets\":" + jsonList(g.bets[index], [](const PartyBet& b) {
                   return "[" + jsonString(b.amount) + "," + jsonString(b.horse) + "," + jsonString(b.type) + "]";
               });
    } else {
        out += ",\"bets\":[]";
    }
    if (player >= 1 && index < g.earnings.size() && g.earnings[index]) {
        out += ",\"earnings\":" + earningsJson(*g.earnings[index]);
    }
    // The same rule that bet applies, so what the phone is told agrees with what it would be
    // answered at this version.
    const bool canBet = player >= 1 && mayType(player) == PartyRefusal::None;
    out += ",\"field\":" + jsonString(g.turn == player ? fieldName(g.field) : "");
    out += std::string(",\"canBet\":") + (canBet ? "true" : "false") + "}";
    return out;
}

std::uint64_t PartyRoom::waitForChange(std::uint64_t since, std::chrono::milliseconds longest) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so a change made between two polls is not missed:
    // with version_ at 7, a `since` of 6 returns at once. After `longest` the version comes back
    // unchanged.
    changed_.wait_for(lock, longest, [&] { return closed_ || version_ > since; });
    return version_;
}

void PartyRoom::close() {
    {
        const std::lock_guard lock(mutex_);
        // Never set back, so waits begun after this return at once as well.
        closed_ = true;
    }
    changed_.notify_all();
}

}  // namespace hoofbeat
