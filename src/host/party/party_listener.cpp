/*
 * Follows the game through its text screens, the typed characters and the race events, and keeps
 * the room's PartyGame in step for the phones. At waits and text pauses, read first settles a name
 * still owed and then looks for the bet form, the results or the end of the card. What was typed
 * answers the question of the previous wait, so waiting reads the screen before it clears typed_,
 * and the members remember which name or field that was. Each event then goes on to next_, if
 * there is one.
 */
#include "host/party/party_listener.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "machine/text_screen.h"

namespace hoofbeat {

namespace {

constexpr std::string_view nameQuestion = "ENTER NAME OF PLAYER ---------";
constexpr std::string_view formHeader = "---- ENTER BETS FOR RACE";
constexpr std::string_view resultsHeader = "RESULTS FOR RACE NUMBER";
// The columns where the typing of each field of a bet line starts.
constexpr int amountColumn = 3, horseColumn = 26, typeColumn = 45;
// The order is told at most this often: the course steps come faster than a phone reads.
constexpr double orderEverySeconds = 0.25;

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The text line entry takes: from its first non-blank up to the first comma.
std::string lineTaken(const std::string& typed) { return trimmed(typed.substr(0, typed.find(','))); }

// Gives 0 when the label is missing or no number follows it; atoi skips the blanks in between.
int numberAfter(const std::string& row, std::string_view label) {
    const std::size_t at = row.find(label);
    if (at == std::string::npos) return 0;
    return std::atoi(row.c_str() + at + label.size());
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool screenHas(const TextScreen& text, std::string_view words) {
    for (int row = 1; row <= textRows; ++row)
        if (rowText(text, row).find(words) != std::string::npos) return true;
    return false;
}

// " 3         I'm your woman           31  :  1       *...": number, name and odds.
PartyHorse horseOnCard(const std::string& row, int number) {
    PartyHorse horse{number, "", ""};
    const std::string left = row.substr(0, 50);
    const std::size_t colon = left.find(':');
    if (colon == std::string::npos) return horse;
    // oddsStart is the last digit before the colon and firstDigit the blank before that number, so
    // the row above gives "31:1".
    const std::size_t oddsStart = left.find_last_not_of(' ', colon - 1);
    const std::size_t firstDigit = left.find_last_of(' ', oddsStart);
    // afterNumber is where the horse's number begins. The search for a blank from there passes the
    // number, and the next non-blank starts the name, whose own blanks are kept.
    const std::size_t afterNumber = left.find_first_not_of(' ', left.find_first_not_of(' '));
    const std::size_t nameStart = left.find_first_not_of(' ', left.find(' ', afterNumber));
    // No name in front of the odds: the horse keeps its number only.
    if (firstDigit == std::string::npos || nameStart == std::string::npos || nameStart > firstDigit) return horse;
    horse.name = trimmed(left.substr(nameStart, firstDigit - nameStart));
    horse.odds = trimmed(left.substr(firstDigit + 1, oddsStart - firstDigit)) + ":" + trimmed(left.substr(colon + 1));
    return horse;
}

// The two amounts of a row of earnings, this race's and the card's.
std::array<std::string, 2> amountsOf(const std::string& row) {
    std::array<std::string, 2> amounts;
    std::size_t at = 0;
    for (std::string& amount : amounts) {
        at = row.find('$', at);
        if (at == std::string::npos) break;
        const std::size_t end = row.find(' ', at);
        amount = row.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // An amount that runs to the end of the row makes this npos; the next search then finds
        // nothing, and the second amount stays empty.
        at = end;
    }
    return amounts;
}

}  // namespace

// A race or number that the kept form lacks gives a horse with its number only, as horseOnCard
// does for a row it cannot read.
PartyHorse PartyListener::printedHorse(int race, int number) const {
    if (const auto found = printedForm_.find(race); found != printedForm_.end())
        for (const FormHorse& horse : found->second)
            if (horse.number == number) return {number, horse.name, horse.odds};
    return {number, "", ""};
}

void PartyListener::waiting(const ScreenView& screen, InputKind kind) {
    read(screen.text, kind == InputKind::Line, true);
    // Only a wait for a line starts a new answer; other waits leave typed_ as it is.
    if (kind == InputKind::Line) typed_.clear();
    if (next_) next_->waiting(screen, kind);
}

void PartyListener::paused(const ScreenView& screen) {
    // With both flags false a pause can still settle a name, leave the bet form or notice that the
    // races are over, but it reads no bet field and no results.
    if (screen.mode == ScreenMode::Text) read(screen.text, false, false);
    if (next_) next_->paused(screen);
}

void PartyListener::keyTaken(const ScreenView& screen, unsigned char key) {
    if (next_) next_->keyTaken(screen, key);
}

void PartyListener::echoed(std::string_view text) {
    typed_ += text;
    const bool empty = typed_.empty();
    room_.update([empty](PartyGame& g) { g.lineEmpty = empty; });
    if (next_) next_->echoed(text);
}

void PartyListener::erased() {
    if (!typed_.empty()) typed_.pop_back();
    const bool empty = typed_.empty();
    room_.update([empty](PartyGame& g) { g.lineEmpty = empty; });
    if (next_) next_->erased();
}

void PartyListener::beeped() {
    if (next_) next_->beeped();
}

void PartyListener::printoutBegun(std::string_view name) {
    printingForm_ = name == racingFormPrintout;
    formLines_.clear();
    if (next_) next_->printoutBegun(name);
}

void PartyListener::printed(std::string_view text, bool ok) {
    // Lines reported as not ok are left out, so the horses come only from what was printed.
    if (printingForm_ && ok) formLines_.emplace_back(text);
    if (next_) next_->printed(text, ok);
}

void PartyListener::pageEjected(bool ok) {
    if (next_) next_->pageEjected(ok);
}

void PartyListener::printoutEnded() {
    // A printed form is all the phones have of the horses: the bet form's screen has no card above it.
    if (std::map<int, std::vector<FormHorse>> races = racingFormHorses(formLines_); !races.empty())
        printedForm_ = std::move(races);
    // The kept form is replaced only when horses were found, so a printout without them does not
    // wipe it.
    printingForm_ = false;
    formLines_.clear();
    if (next_) next_->printoutEnded();
}

void PartyListener::raceBegun(const RaceTrack& track) {
    // A negative time means that no order has been told in this race, so the first courseStep
    // tells it at once.
    lastOrderTime_ = -1;
    room_.update([](PartyGame& g) {
        g.phase = "race";
        g.order.clear();
        g.finish = {};
    });
    if (next_) next_->raceBegun(track);
}

void PartyListener::courseStep(double time, std::span<const std::array<double, 3>> lanes, bool inStretch) {
    // After an order at 0.0 seconds, steps at 0.1 and 0.2 are skipped and one at 0.3 is told.
    if (lastOrderTime_ < 0 || time - lastOrderTime_ >= orderEverySeconds) {
        lastOrderTime_ = time;
        std::vector<int> order(lanes.size());
        std::iota(order.begin(), order.end(), 1);
        // The largest third value leads, and equal ones stay in number order: 5, 9, 5 gives horses
        // 2, 1, 3.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return lanes[static_cast<std::size_t>(a - 1)][2] > lanes[static_cast<std::size_t>(b - 1)][2];
        });
        room_.update([&](PartyGame& g) { g.order = order; });
    }
    if (next_) next_->courseStep(time, lanes, inStretch);
}

void PartyListener::raceFinished(const std::array<int, 3>& firstThree, std::string_view photoMessage) {
    room_.update([&](PartyGame& g) {
        g.phase = "finished";
        g.finish = firstThree;
    });
    if (next_) next_->raceFinished(firstThree, photoMessage);
}

void PartyListener::ended(const ScreenView& screen) {
    room_.update([](PartyGame& g) {
        g.phase = "ended";
        g.turn = 0;
        g.field = BetField::None;
    });
    if (next_) next_->ended(screen);
}

void PartyListener::read(const TextScreen& text, bool atLineEntry, bool atWait) {
    readSetUp(text, atLineEntry);
    // The header stands in row 15 below a card or in row 10 without one, and readBetForm tells the
    // two apart by this row.
    int formRow = 0;
    for (int row : {15, 10})
        if (rowText(text, row).find(formHeader) != std::string::npos) formRow = row;
    if (formRow != 0 && atLineEntry) {
        readBetForm(text, formRow);
        return;
    }
    // A form on the screen with no line asked for is neither read nor left, since the same player
    // is still at it.
    if (formRow == 0) leaveBetForm();
    if (rowText(text, 3).find(resultsHeader) != std::string::npos && atWait && !atLineEntry) {
        readResults(text);
    } else if (screenHas(text, "RACES OVER !")) {
        room_.update([](PartyGame& g) { g.phase = "over"; });
    }
}

void PartyListener::readSetUp(const TextScreen& text, bool atLineEntry) {
    // The name asked for at an earlier line entry is complete by now. Numbers start at 1, so
    // player 3 goes to names_[2], and a number asked again overwrites its name.
    if (nameAsked_ > 0) {
        if (static_cast<int>(names_.size()) < nameAsked_) names_.resize(static_cast<std::size_t>(nameAsked_));
        names_[static_cast<std::size_t>(nameAsked_ - 1)] = lineTaken(typed_);
        nameAsked_ = 0;
    }
    const std::string asked = rowText(text, text.row);
    if (atLineEntry && asked.starts_with(nameQuestion)) {
        nameAsked_ = std::atoi(asked.c_str() + nameQuestion.size());
        // The highest number asked so far serves as the count of players.
        playerCount_ = std::max(playerCount_, nameAsked_);
        return;
    }
    // Set-up is over once there is a name for each number asked and the question has left the
    // screen. Setting playerCount_ back to 0 lets this happen once for each set-up.
    if (playerCount_ > 0 && static_cast<int>(names_.size()) == playerCount_ && !screenHas(text, nameQuestion)) {
        std::vector<std::string> names = std::move(names_);
        playerCount_ = 0;
        names_.clear();
        room_.update([&](PartyGame& g) {
            g.players = names;
            g.phase = "card";
            // bets and earnings get one place for each name, and the later updates index them by
            // player number less one.
            g.bets.assign(names.size(), {});
            g.earnings.assign(names.size(), std::nullopt);
        });
    }
}

void PartyListener::readBetForm(const TextScreen& text, int topRow) {
    const int race = numberAfter(rowText(text, topRow), formHeader);
    // Another race number starts the count of players again, and the form just found then makes
    // formPlayer_ 1.
    const bool newRace = race != formRace_;
    if (newRace) {
        formRace_ = race;
        formPlayer_ = 0;
        inForm_ = false;
    }
    // leaveBetForm clears inForm_ when a form goes, so the next one counts as the next player's:
    // the third form of a race is player 3's.
    const bool newForm = !inForm_;
    if (newForm) {
        inForm_ = true;
        ++formPlayer_;
        lastField_ = BetField::None;
        bet_ = {};
    }
    BetField field = BetField::None;
    // Bet lines start four rows below the header, and there the cursor's column tells which field
    // is being asked for; elsewhere the field is None.
    if (text.row >= topRow + 4) {
        if (text.column == amountColumn) field = BetField::Amount;
        if (text.column == horseColumn) field = BetField::Horse;
        if (text.column == typeColumn) field = BetField::Type;
    }
    std::optional<PartyBet> taken;
    // Moving on to the next field shows that the game took the answer. When the same field is
    // asked again, what was typed is dropped.
    if (lastField_ == BetField::Amount && field == BetField::Horse) bet_.amount = lineTaken(typed_);
    if (lastField_ == BetField::Horse && field == BetField::Type) bet_.horse = lineTaken(typed_);
    // The type ends a bet, so going anywhere but back to the type completes it; the exchange
    // leaves bet_ empty for the next line.
    if (lastField_ == BetField::Type && field != BetField::Type) {
        bet_.type = lineTaken(typed_);
        taken = std::exchange(bet_, {});
    }
    lastField_ = field;

    std::vector<PartyHorse> horses;
    if (newRace) {
        // Below a card, horses 1 to 8 stand in rows 6 to 13; otherwise they come from the last
        // printed form.
        for (int number = 1; number <= 8; ++number)
            horses.push_back(topRow == 15 ? horseOnCard(rowText(text, 5 + number), number)
                                          : printedHorse(race, number));
    }
    const int player = formPlayer_;
    room_.update([&](PartyGame& g) {
        if (newRace) {
            g.race = race;
            g.horses = horses;
            g.bets.assign(g.players.size(), {});
            g.order.clear();
            g.finish = {};
            g.prices.clear();
        }
        g.phase = "betting";
        g.turn = player;
        g.field = field;
        g.lineEmpty = true;
        // During the horse and type fields of a bet the flag stays as it is.
        if (field == BetField::Amount || newForm) g.keysInFlight = false;
        // formPlayer_ counts forms and not names, so it is checked against bets before it serves
        // as an index.
        if (taken && player >= 1 && player <= static_cast<int>(g.bets.size()))
            g.bets[static_cast<std::size_t>(player - 1)].push_back(*taken);
    });
}

void PartyListener::leaveBetForm() {
    // Reads without a form come often; returning here keeps them from setting the phase back to
    // "waiting".
    if (!inForm_) return;
    // formPlayer_ is kept, so that the next form of this race counts on from it.
    inForm_ = false;
    std::optional<PartyBet> taken;
    // When the form closes right after a type was typed, no later field shows that the bet was
    // taken, so it is completed here.
    if (lastField_ == BetField::Type) {
        bet_.type = lineTaken(typed_);
        taken = std::exchange(bet_, {});
    }
    lastField_ = BetField::None;
    const int player = formPlayer_;
    room_.update([&](PartyGame& g) {
        g.phase = "waiting";
        g.turn = 0;
        g.field = BetField::None;
        g.keysInFlight = false;
        if (taken && player >= 1 && player <= static_cast<int>(g.bets.size()))
            g.bets[static_cast<std::size_t>(player - 1)].push_back(*taken);
    });
}

void PartyListener::readResults(const TextScreen& text) {
    const int race = numberAfter(rowText(text, 3), resultsHeader);
    // resultsShown_ is the number of the last player whose earnings were matched, and a new race
    // starts again from the first.
    if (race != resultsRace_) {
        resultsRace_ = race;
        resultsShown_ = 0;
    }
    std::vector<std::array<std::string, 4>> prices;
    for (int row : {8, 10, 12}) {
        const std::string line = rowText(text, row);
        // The cuts count from 0, and substr throws if a row is shorter than its start, so rowText
        // must give at least 60 characters.
        prices.push_back({std::to_string(numberAfter(line, "#")), trimmed(line.substr(20, 21)),
                          trimmed(line.substr(41, 19)), trimmed(line.substr(60))});
    }
    // Each player's earnings in turn, named as the board shows the name.
    const std::string heading = rowText(text, 14);
    const std::string shown = trimmed(heading.substr(0, heading.find(" --------")));
    const auto bet = amountsOf(rowText(text, 16)), won = amountsOf(rowText(text, 17)),
               net = amountsOf(rowText(text, 18));
    // amountsOf puts this race's amount first and the card's second, so the race's three come
    // before the card's three.
    const PartyEarnings earnings{bet[0], won[0], net[0], bet[1], won[1], net[1]};
    // The search starts after the last player matched, so two players of one name each get their
    // own: with Ann, Bob and Ann, the second Ann's board finds player 3.
    const int after = resultsShown_;
    int player = 0;
    room_.update([&](PartyGame& g) {
        g.phase = "results";
        g.prices = prices;
        for (int i = after; i < static_cast<int>(g.players.size()) && player == 0; ++i)
            if (upper(g.players[static_cast<std::size_t>(i)]) == upper(shown)) player = i + 1;
        if (player >= 1 && player <= static_cast<int>(g.earnings.size()))
            g.earnings[static_cast<std::size_t>(player - 1)] = earnings;
    });
    // The update sets player, so it must have run by now. A name that matched nobody leaves the
    // search where it was.
    if (player > 0) resultsShown_ = player;
}

}  // namespace hoofbeat
