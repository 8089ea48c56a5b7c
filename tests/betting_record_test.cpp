/*
 * Checks the printed record of bets against lines, pauses and prompts that the tests spell out for
 * themselves. A RecordGame fills a game with players and bets, printBetRecord runs on that game,
 * and the test then reads what reached the printer and the trace of events in between. The printed
 * lines show content and page breaks, while the trace shows waits, key prompts and printer
 * failures, which leave nothing on paper. Failures are planned by the number of the printer
 * operation, so the failure tests depend on the exact count of lines in a block.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

// Screen rows are compared at their full width of 80, so trailing blanks count too. The text must
// not be longer than 80 characters: the unsigned subtraction would wrap around and ask for a huge
// string.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

const std::string headings = "      amount    horse    type of bet (w)in/(p)lace/(s)how  RESULT   PAYOFF";
const std::string underline = "      ------    -----    -----------                       ******   ******";
const std::string dashes(78, '-');
const std::string resumePrompt = "once printer is ready hit any key to resume printing";

// Race 4 with players P1, P2, ... of the given numbers of bets; bet b
// (from 0) of every player is 2 + b dollars on horse b % 8 + 1 to win.
struct RecordGame {
    // The twenty keys are more than the prompts of the longest case here, ten players on four
    // pages, which takes one key to begin and three to resume. The race number has to stay 4,
    // because block() has it written into its title line.
    explicit RecordGame(const std::vector<int>& betCounts, std::set<int> failingOps = {})
        : vg(std::string(20, 'k'), setupFailing(std::move(failingOps))) {
        Game& game = *vg.game;
        game.race.number = 4;
        game.playerCount = static_cast<int>(betCounts.size());
        for (std::size_t i = 0; i < betCounts.size(); ++i) {
            Player& player = game.players[i];
            player.name = "P" + std::to_string(i + 1);
            player.betCount = betCounts[i];
            for (int b = 0; b < betCounts[i]; ++b) {
                player.bets[static_cast<std::size_t>(b)] = {static_cast<float>(2 + b), static_cast<float>(b % 8 + 1),
                                                            "w", 1};
            }
        }
    }

    // Static because it runs while vg is still being initialised, before there is a whole object
    // to call a member on.
    static VirtualMachineSetup setupFailing(std::set<int> ops) {
        VirtualMachineSetup setup;
        setup.failingPrinterOps = std::move(ops);
        return setup;
    }

    // The lines a player's block should print, spelled out independently of the game's formats.
    std::vector<std::string> block(int number) const {
        const Player& player = vg.game->players[static_cast<std::size_t>(number - 1)];
        std::vector<std::string> lines = {
            player.name + " --- BETS FOR RACE NUMBER  4     +++ write in result after race +++", headings, underline};
        for (int b = 0; b < player.betCount; ++b) {
            std::string amount = "$" + std::to_string(2 + b) + ".00";
            // The amount is set flush right in 11 columns: "$2.00" gets 6 blanks before it and
            // "$11.00" gets 5, so the horse stays in column 18. Bets made by the constructor are
            // whole dollars, which is why ".00" can simply be appended.
            lines.push_back(std::string(11 - amount.size(), ' ') + amount + "      " + std::to_string(b % 8 + 1) +
                            "           w");
        }
        // With the dashes and the blank line a block is 5 lines longer than its number of bets: 5
        // for a player without bets, 15 for one with ten. The page cases and the failing operation
        // numbers below are worked out from this.
        lines.push_back(dashes);
        lines.push_back("");
        return lines;
    }

    // An input event carries the screen as it stood when the game waited for a key, so a prompt
    // can be checked even after later output has replaced it.
    std::vector<Json> keyInputs() const { return eventsOf(vg.trace(), "input"); }

    VirtualGame vg;
};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

const std::vector<std::string> formFeed = {"\f"};

TEST(BetRecord, PrintsEachBetLineAtItsColumnsWithItsPause) {
    RecordGame rg({0});
    Game& game = *rg.vg.game;
    game.race.number = 3;
    Player& ann = game.players[0];
    ann.name = "ANN";
    ann.betCount = 3;
    ann.bets[0] = {2, 3, "w", 1};
    ann.bets[1] = {12.5f, 8, "s", 3};
    // Three decimals show that the amount is rounded to cents, 1234.567 to $1234.57, and the
    // longer number shows that it grows to the left without moving the horse or the type.
    ann.bets[2] = {1234.567f, 1, "p", 2};
    printBetRecord(game);

    EXPECT_EQ(
        rg.vg.backend.printed(),
        (std::vector<std::string>{"ANN --- BETS FOR RACE NUMBER  3     +++ write in result after race +++", headings,
                                  underline, "      $2.00      3           w", "     $12.50      8           s",
                                  "   $1234.57      1           p", dashes, "", "\f"}));
    // Under the headings: the amount ends in column 11, the horse in 18, the type in 30.
    const std::string line = rg.vg.backend.printed()[3];
    EXPECT_EQ(line.substr(6, 5), "$2.00");
    EXPECT_EQ(line[17], '3');
    EXPECT_EQ(line[29], 'w');

    std::vector<double> pauses;
    for (const Json& event : eventsOf(rg.vg.trace(), "pause")) pauses.push_back(event["seconds"].number());
    // One wait of 0.75 seconds for each of the three bet lines, none for headings or dashes, then
    // 2 seconds after the form feed. These values are exact in binary, so comparing doubles with
    // == holds.
    EXPECT_EQ(pauses, (std::vector<double>{0.75, 0.75, 0.75, 2}));

    const auto inputs = rg.keyInputs();
    ASSERT_EQ(inputs.size(), 1u);
    std::vector<std::string> begin(25, std::string(80, ' '));
    begin[2] = padded(
        "              "
        "  PRINTED RECORD OF BETS.");
    begin[3] = padded(
        "              "
        "  -----------------------");
    begin[5] = padded(
        "         "
        "once printer is ready hit any key to begin printing");
    for (std::size_t row = 0; row < 25; ++row) EXPECT_EQ(inputs[0]["screen"][row].str(), begin[row]) << row;
    EXPECT_EQ(rg.vg.row(3), padded("                   PRINTING"));
    EXPECT_EQ(rg.vg.row(4), padded("                   ********"));
}

// The entries of blocksPerPage must add up to the number of players, since the test walks through
// the players once while it builds the expected pages.
struct PageCase {
    std::vector<int> betCounts;
    std::vector<int> blocksPerPage;
};

TEST(BetRecord, EjectsThePageBeforeABlockThatWouldPassFiftyTwoLines) {
    // Three blocks of ten bets fill 45 lines, and a fourth would make 60, so it moves to the next
    // page. Ten empty blocks come to 50 and stay together. The last two cases sit on the edge: 45
    // + 7 = 52 still fits, 45 + 8 = 53 does not.
    const std::vector<PageCase> cases = {
        {std::vector<int>(10, 10), {3, 3, 3, 1}},
        {std::vector<int>(10, 0), {10}},
        {{10, 10, 10, 2}, {4}},  // 52 lines: still one page
        {{10, 10, 10, 3}, {3, 1}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE("pages " + std::to_string(c.blocksPerPage.size()) + ", first " +
                     std::to_string(c.blocksPerPage[0]));
        RecordGame rg(c.betCounts);
        printBetRecord(*rg.vg.game);

        std::vector<std::string> expected;
        int player = 1;
        for (int blocks : c.blocksPerPage) {
            for (int i = 0; i < blocks; ++i, ++player) {
                const auto lines = rg.block(player);
                expected.insert(expected.end(), lines.begin(), lines.end());
            }
            expected.push_back("\f");
        }
        EXPECT_EQ(rg.vg.backend.printed(), expected);

        // Between pages: 2 seconds after the form feed, 3 more, then the resume prompt.
        std::vector<std::string> order;
        for (const Json& event : rg.vg.trace()) {
            const std::string ev = event["ev"].str();
            if (ev == "formfeed" || ev == "input") order.push_back(ev);
            // The waits of 0.75 seconds after bet lines are left out, so that only the order of
            // events around a page break remains to be compared.
            if (ev == "pause" && event["seconds"].number() != 0.75)
                order.push_back(std::to_string(event["seconds"].number()));
        }
        std::vector<std::string> expectedOrder = {"input"};
        for (std::size_t page = 0; page < c.blocksPerPage.size(); ++page) {
            // For two pages this gives input, formfeed, 2, 3, input, formfeed, 2. The last page is
            // followed by its 2 seconds but by no further wait or prompt.
            if (page > 0) expectedOrder.insert(expectedOrder.end(), {std::to_string(3.0), "input"});
            expectedOrder.insert(expectedOrder.end(), {"formfeed", std::to_string(2.0)});
        }
        EXPECT_EQ(order, expectedOrder);
        const auto inputs = rg.keyInputs();
        // Starts at 1 because the first input is the prompt to begin, which has its own text. The
        // row below must be blank, which shows that the underline of the opening heading is gone.
        for (std::size_t i = 1; i < inputs.size(); ++i) {
            EXPECT_EQ(inputs[i]["screen"][2].str(), padded(resumePrompt));
            EXPECT_EQ(inputs[i]["screen"][3].str(), std::string(80, ' '));
        }
    }
}

// failingOp counts printer operations from 1, lines and form feeds alike. resumePrompts leaves out
// the prompt to begin, so the test expects one input more than this number.
struct FailureCase {
    int failingOp;
    std::vector<std::string> printed;
    int resumePrompts;
};

TEST(BetRecord, AFailureFromTheFirstFormFeedOnStartsTheCurrentBlockAgainOnAFreshPage) {
    // Four players of ten bets: page 1 is lines 1 to 45 and the form feed 46;
    // player 4's block is lines 47 to 61 and the form feed 62.
    RecordGame reference(std::vector<int>(4, 10));
    const auto page1 = joined({reference.block(1), reference.block(2), reference.block(3)});
    const auto p4 = reference.block(4);
    // The title, headings and underline, operations 47 to 49, are already on paper when operation
    // 50 fails. They therefore appear twice in that case, with no form feed between the broken
    // block and its repeat.
    const std::vector<std::string> p4Start(p4.begin(), p4.begin() + 3);
    // Every case has the resume prompt of the page break; a failure inside a
    // block adds one more.
    const std::vector<FailureCase> cases = {
        {50, joined({page1, formFeed, p4Start, p4, formFeed}), 2},  // player 4's first bet line
        {47, joined({page1, formFeed, p4, formFeed}), 2},           // player 4's title line
        {46, joined({page1, p4, formFeed}), 1},                     // the first page's form feed
        {62, joined({page1, formFeed, p4}), 1},                     // the last form feed: the record is over
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE("failing operation " + std::to_string(c.failingOp));
        RecordGame rg(std::vector<int>(4, 10), {c.failingOp});
        printBetRecord(*rg.vg.game);
        EXPECT_EQ(rg.vg.backend.printed(), c.printed);
        // Exactly one failure shows that the repeated lines are not hit again by the same planned
        // operation number.
        EXPECT_EQ(eventsOf(rg.vg.trace(), "printer_fail").size(), 1u);
        const auto inputs = rg.keyInputs();
        ASSERT_EQ(inputs.size(), static_cast<std::size_t>(1 + c.resumePrompts));
        for (std::size_t i = 1; i < inputs.size(); ++i) EXPECT_EQ(inputs[i]["screen"][2].str(), padded(resumePrompt));
    }
}

TEST(BetRecordDeathTest, AFailureOnTheFirstPageEndsTheProgramWithTheReport) {
    // These are the very first title, the first bet line and the blank line that closes the third
    // block. Operation 45 is the last one that ends the program; 46, the form feed after it, is
    // survived in the test above.
    for (int failingOp : {1, 4, 45}) {
        SCOPED_TRACE("failing operation " + std::to_string(failingOp));
        // The statement runs in a child process, so the exit does not end the test run. A
        // printBetRecord that returned normally would fail the check, because the child has to
        // leave with status 1 and the report on its error output.
        EXPECT_EXIT(
            {
                RecordGame rg(std::vector<int>(4, 10), {failingOp});
                printBetRecord(*rg.vg.game);
            },
            ::testing::ExitedWithCode(1), "hoofbeat: printer: ");
    }
}

}  // namespace
}  // namespace hoofbeat::test
