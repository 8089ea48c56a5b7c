#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/ui/screen.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

using Screen = std::vector<std::string>;

std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// An 80-column row with each text written from its column.
std::string rowWith(const std::vector<std::pair<int, std::string>>& parts) {
    std::string row(80, ' ');
    for (const auto& [column, text] : parts) row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

Screen screenOf(const Json& event) {
    Screen screen;
    for (const Json& row : event["screen"].array()) screen.push_back(row.str());
    return screen;
}

std::vector<Json> inputsOf(const VirtualGame& vg, const std::string& kind) {
    std::vector<Json> out;
    for (const Json& input : eventsOf(vg.trace(), "input")) {
        if (input["kind"].str() == kind) out.push_back(input);
    }
    return out;
}

std::vector<int> cursorOf(const Json& event) {
    return {static_cast<int>(event["cursor"][0].number()), static_cast<int>(event["cursor"][1].number())};
}

std::string bet(const std::string& amount, const std::string& horse, const std::string& type) {
    return amount + "\n" + horse + "\n" + type + "\n";
}

const std::string endOfBets = "\n";
const std::string headings = padded("dollar amount       horse number       type of bet (w)in /(p)lace /(s)how");
const std::string underline = padded("-------------       ------------       ----------- ");
const std::string question = padded("         DO YOU WANT A PRINTED RECORD OF BETS ?  (y/n) ");

// A bet line as typed: the amount after "$ ", the horse after the blank
// prompt at column 25, the type after the one at column 44.
std::string betRow(const std::string& amount, const std::string& horse = {}, const std::string& type = {}) {
    return rowWith({{1, "$ " + amount}, {26, horse}, {45, type}});
}

// A game whose rows above the form hold a stand-in for the race card, so
// that a test sees the form never touches them.
struct FormGame {
    FormGame(const std::string& keys, char cardMode, const std::vector<std::string>& names, int raceNumber = 3)
        : vg(keys) {
        Game& game = *vg.game;
        game.cardMode = cardMode;
        game.betRecordAsked = true;
        game.race.number = raceNumber;
        game.playerCount = static_cast<int>(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) game.players[i].name = names[i];
        topRow = cardMode == 'p' ? 10 : 15;
        for (int row = 1; row < topRow; ++row) {
            card.push_back(padded("CARD ROW " + std::to_string(row)));
            printAt(vg.platform, row, 1, "CARD ROW " + std::to_string(row));
        }
    }

    // The card rows, then the given rows from topRow on, blank elsewhere.
    Screen screenWith(const std::vector<std::pair<int, std::string>>& rows) const {
        Screen screen = card;
        screen.resize(25, std::string(80, ' '));
        for (const auto& [row, text] : rows) screen[static_cast<std::size_t>(row - 1)] = text;
        return screen;
    }

    const Player& player(int number) const { return vg.game->players[static_cast<std::size_t>(number - 1)]; }

    VirtualGame vg;
    int topRow = 15;
    Screen card;
};

struct FieldCase {
    int field;  // 0 amount, 1 horse, 2 type
    std::string entry;
    bool refused;
    float value = 0;  // what an accepted amount or horse number stores
};

TEST(BetForm, RefusesABadFieldWithTheBellAndAsksItAgainInPlace) {
    const std::vector<FieldCase> cases = {
        // Amounts: at least 2 and starting with a digit; the value is the leading number.
        {0, "1", true},
        {0, "0", true},
        {0, ".5", true},
        {0, "-3", true},
        {0, "x", true},
        {0, "9e99", true},
        {0, "3.4e38", true},
        {0, "2e33", true},
        {0, "1e33", false, 1e33f},
        {0, "2", false, 2},
        {0, "2.50", false, 2.5f},
        {0, "5x", false, 5},
        {0, "  7", false, 7},
        {0, "1e3", false, 1000},
        // Horse numbers: the whole numbers 1 to 8, starting with a digit 1 to 9.
        {1, "0", true},
        {1, "9", true},
        {1, "", true},
        {1, "1.5", true},
        {1, "08", true},
        {1, "8", false, 8},
        {1, "4x", false, 4},
        {1, "1", false, 1},
        // Types: exactly w, p or s.
        {2, "W", true},
        {2, "x", true},
        {2, "ws", true},
        {2, "", true},
        {2, "w", false},
        {2, "p", false},
        {2, "s", false},
    };
    const std::vector<std::string> good = {"2", "3", "w"};
    for (const FieldCase& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " entry '" + c.entry + "'");
        const auto field = static_cast<std::size_t>(c.field);
        std::vector<std::string> fields = good;
        fields[field] = c.refused ? c.entry + "\n" + good[field] : c.entry;
        FormGame fg(bet(fields[0], fields[1], fields[2]) + endOfBets, 'v', {"ANN"});
        enterBets(*fg.vg.game);

        EXPECT_EQ(eventsOf(fg.vg.trace(), "beep").size(), c.refused ? 1u : 0u);
        const auto lines = inputsOf(fg.vg, "line");
        ASSERT_EQ(lines.size(), c.refused ? 5u : 4u);
        if (c.refused) {
            // Asked again: the refused field is blank, the fields before it stand.
            const Json& again = lines[field + 1];
            EXPECT_EQ(screenOf(again)[18], betRow(c.field > 0 ? "2" : "", c.field > 1 ? "3" : ""));
            const int typingColumn = std::vector<int>{3, 26, 45}[field];
            EXPECT_EQ(cursorOf(again), (std::vector<int>{19, typingColumn}));
        }
        const Player& ann = fg.player(1);
        ASSERT_EQ(ann.betCount, 1);
        const Bet& b = ann.bets[0];
        EXPECT_EQ(b.amount, c.field == 0 && !c.refused ? c.value : 2.0f);
        EXPECT_EQ(b.horse, c.field == 1 && !c.refused ? c.value : 3.0f);
        const std::string letter = c.field == 2 && !c.refused ? c.entry : "w";
        EXPECT_EQ(b.letter, letter);
        EXPECT_EQ(b.kind, letter == "w" ? 1 : letter == "p" ? 2 : 3);
    }
}

TEST(BetForm, BlanksOnlyTheWidthOfARefusedField) {
    // Entries longer than their fields: 15 columns of the amount, 10 of the
    // horse number and 5 of the type are blanked, the rest stays.
    FormGame fg(
        bet(std::string(18, 'x') + "\n2", std::string(11, '9') + "\n3", std::string(7, 'w') + "\nw") + endOfBets, 'v',
        {"ANN"});
    enterBets(*fg.vg.game);
    const auto lines = inputsOf(fg.vg, "line");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(screenOf(lines[1])[18], rowWith({{1, "$ "}, {16, "xxxxx"}}));
    EXPECT_EQ(screenOf(lines[3])[18], rowWith({{1, "$ 2"}, {16, "xxxxx"}, {35, "99"}}));
    EXPECT_EQ(screenOf(lines[5])[18], rowWith({{1, "$ 2"}, {16, "xxxxx"}, {26, "3"}, {35, "99"}, {49, "www"}}));
    EXPECT_EQ(eventsOf(fg.vg.trace(), "beep").size(), 3u);
}

struct ModeCase {
    char cardMode;
    std::vector<int> betRows;  // rows of bets 1 to 5
};

TEST(BetForm, LaysOutFiveBetsThenBlanksTheAreaForTheSixthAndClearsTheFormForTheNextPlayer) {
    for (const ModeCase& m : {ModeCase{'v', {19, 20, 21, 22, 23}}, ModeCase{'p', {14, 16, 18, 20, 22}}}) {
        SCOPED_TRACE(std::string("card mode ") + m.cardMode);
        const std::string keys = bet("2", "1", "w") + bet("3", "2", "p") + bet("4.5", "3", "s") + bet("10", "4", "w") +
                                 bet("25", "5", "p") + bet("6", "8", "s") + endOfBets + endOfBets;
        FormGame fg(keys, m.cardMode, {"ANN", "BO"});
        enterBets(*fg.vg.game);
        const int top = fg.topRow;
        const auto lines = inputsOf(fg.vg, "line");
        ASSERT_EQ(lines.size(), 20u);
        EXPECT_TRUE(inputsOf(fg.vg, "key").empty());  // the question was asked at an earlier race

        const std::string annHeader =
            padded(" ANN        ---- ENTER BETS FOR RACE  3     max. = 10 bets    min. bet = $2");
        const std::string boHeader =
            padded(" BO         ---- ENTER BETS FOR RACE  3     max. = 10 bets    min. bet = $2");
        const std::vector<std::pair<int, std::string>> annForm = {
            {top, annHeader}, {top + 2, headings}, {top + 3, underline}};

        // Typing the fifth bet's type: bets 1 to 4 stand above it.
        auto fifth = annForm;
        fifth.push_back({m.betRows[0], betRow("2", "1", "w")});
        fifth.push_back({m.betRows[1], betRow("3", "2", "p")});
        fifth.push_back({m.betRows[2], betRow("4.5", "3", "s")});
        fifth.push_back({m.betRows[3], betRow("10", "4", "w")});
        fifth.push_back({m.betRows[4], betRow("25", "5")});
        EXPECT_EQ(screenOf(lines[14]), fg.screenWith(fifth));
        EXPECT_EQ(cursorOf(lines[14]), (std::vector<int>{m.betRows[4], 45}));

        // The sixth bet goes on the first bet row of a blanked area.
        auto sixth = annForm;
        sixth.push_back({m.betRows[0], betRow("")});
        EXPECT_EQ(screenOf(lines[15]), fg.screenWith(sixth));
        EXPECT_EQ(cursorOf(lines[15]), (std::vector<int>{m.betRows[0], 3}));

        // The next player's form stands alone in the same place.
        EXPECT_EQ(
            screenOf(lines[19]),
            fg.screenWith({{top, boHeader}, {top + 2, headings}, {top + 3, underline}, {m.betRows[0], betRow("")}}));
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(fg.vg.row(row), fg.screenWith({})[static_cast<std::size_t>(row - 1)]) << "row " << row;
        }

        // Each player's form ends with a half-second pause, after his empty amount.
        std::vector<std::string> order;
        for (const Json& event : fg.vg.trace()) {
            const std::string ev = event["ev"].str();
            if (ev == "pause") order.push_back(ev + " " + std::to_string(event["seconds"].number()));
            if (ev == "input") order.push_back(ev);
        }
        const std::string halfSecond = "pause " + std::to_string(0.5);
        ASSERT_EQ(order.size(), 22u);
        EXPECT_EQ(order[19], halfSecond);
        EXPECT_EQ(order[21], halfSecond);
        EXPECT_EQ(fg.player(1).betCount, 6);
        EXPECT_EQ(fg.player(2).betCount, 0);
        EXPECT_EQ(fg.player(1).bets[2].amount, 4.5f);
        EXPECT_EQ(fg.player(1).bets[5].horse, 8.0f);
        EXPECT_EQ(fg.player(1).bets[5].kind, 3);
    }
}

TEST(BetForm, TheTenthBetEndsThePlayersFormWithoutAnEleventhLine) {
    std::string keys;
    for (int b = 1; b <= 10; ++b) keys += bet(std::to_string(b + 1), std::to_string((b - 1) % 8 + 1), "p");
    keys += bet("7", "8", "s") + endOfBets;  // the second player's bets
    FormGame fg(keys, 'v', {"ANN", "BO"});
    enterBets(*fg.vg.game);

    EXPECT_TRUE(eventsOf(fg.vg.trace(), "beep").empty());
    ASSERT_EQ(fg.player(1).betCount, 10);
    for (std::size_t b = 0; b < 10; ++b) EXPECT_EQ(fg.player(1).bets[b].amount, static_cast<float>(b + 2));
    ASSERT_EQ(fg.player(2).betCount, 1);
    EXPECT_EQ(fg.player(2).bets[0].amount, 7.0f);

    const auto lines = inputsOf(fg.vg, "line");
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(screenOf(lines[30])[14],
              padded(" BO         ---- ENTER BETS FOR RACE  3     max. = 10 bets    min. bet = $2"));
}

TEST(BetForm, AsksForThePrintedRecordOnlyAtTheFirstRace) {
    struct Case {
        char cardMode;
        char answer;
    };
    for (Case c : {Case{'v', 'y'}, Case{'p', 'n'}}) {
        SCOPED_TRACE(std::string("card mode ") + c.cardMode);
        FormGame fg(std::string("Yx") + c.answer + endOfBets + endOfBets, c.cardMode, {"ANN"}, 1);
        Game& game = *fg.vg.game;
        game.betRecordAsked = false;
        enterBets(game);
        game.race.number = 2;
        enterBets(game);

        EXPECT_EQ(game.betRecordWanted, c.answer);
        EXPECT_TRUE(game.betRecordAsked);
        const auto keys = inputsOf(fg.vg, "key");
        ASSERT_EQ(keys.size(), 3u);  // Y and x ring the bell; the question stands once
        EXPECT_EQ(eventsOf(fg.vg.trace(), "beep").size(), 2u);
        for (const Json& key : keys) {
            EXPECT_EQ(screenOf(key), fg.screenWith({{fg.topRow, question}}));
            EXPECT_EQ(cursorOf(key), (std::vector<int>{fg.topRow + 1, 1}));
        }

        // The first player's form is written over the question.
        const auto lines = inputsOf(fg.vg, "line");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(screenOf(lines[0])[static_cast<std::size_t>(fg.topRow - 1)],
                  padded(" ANN        ---- ENTER BETS FOR RACE  1     max. = 10 bets    min. bet = $2"));
        EXPECT_EQ(screenOf(lines[1])[static_cast<std::size_t>(fg.topRow - 1)],
                  padded(" ANN        ---- ENTER BETS FOR RACE  2     max. = 10 bets    min. bet = $2"));
    }
}

}  // namespace
}  // namespace hoofbeat::test
