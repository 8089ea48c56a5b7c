#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

// One typed bet of the key script.
struct TypedBet {
    int amount;
    int horse;
    char letter;
};

// Player p (1..10) of race r places p bets, the tenth player a full form of
// ten, cycling over every horse and kind.
std::vector<TypedBet> betsOf(int race, int player) {
    std::vector<TypedBet> bets;
    const char letters[] = {'w', 'p', 's'};
    for (int b = 1; b <= player; ++b) {
        bets.push_back({2 + 2 * ((race + b) % 2), 1 + (race + player + b) % 8, letters[(player + b) % 3]});
    }
    return bets;
}

constexpr int races = 10;
constexpr int players = 10;

std::string wholeCardKeys(char newChampionFile) {
    std::string keys;
    keys += newChampionFile;
    keys += "c  ";  // colour display, two any-key prompts
    keys += "10\n10\n";
    for (int p = 1; p <= players; ++p) keys += "player " + std::to_string(p) + "\n";
    keys += "v ";  // view the card race by race; begin entering bets
    for (int r = 1; r <= races; ++r) {
        if (r == 1) keys += "n";  // no printed record of bets
        for (int p = 1; p <= players; ++p) {
            auto bets = betsOf(r, p);
            for (const TypedBet& bet : bets) {
                keys += std::to_string(bet.amount) + "\n" + std::to_string(bet.horse) + "\n" + bet.letter + "\n";
            }
            if (bets.size() < 10) keys += "\n";  // the tenth bet ends the form by itself
        }
        keys += " ";                        // begin race
        keys += std::string(players, ' ');  // each player's earnings
    }
    keys += "y  ";  // view the champions, leave the winner's circle, exit
    return keys;
}

double moneyAt(const std::string& row, int column) {
    std::string field = row.substr(static_cast<std::size_t>(column - 1), 11);
    std::size_t dollar = field.find('$');
    return std::stod(field.substr(dollar + 1));
}

int numberAfter(const std::string& row, const std::string& text) {
    return std::stoi(row.substr(row.find(text) + text.size()));
}

double doubleAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
    double value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Checks every earnings block of the run against the board above it and the
// bets typed; returns the card's total stake.
double checkEarnings(const SimRun& run) {
    double cardStake = 0;
    int blocks = 0;
    for (const Json& input : eventsOf(run.trace, "input")) {
        const std::string title = input["screen"][13].str();
        if (title.find("EARNINGS FOR RACE NUMBER") == std::string::npos) continue;
        ++blocks;
        auto row = [&](int r) { return input["screen"][static_cast<std::size_t>(r - 1)].str(); };
        int race = numberAfter(title, "EARNINGS FOR RACE NUMBER ");
        int player = numberAfter(title, "PLAYER ");
        EXPECT_EQ(numberAfter(row(3), "RESULTS FOR RACE NUMBER "), race);
        int horses[3] = {numberAfter(row(8), "# "), numberAfter(row(10), "# "), numberAfter(row(12), "# ")};
        double prices[3][3] = {{moneyAt(row(8), 27), moneyAt(row(8), 46), moneyAt(row(8), 64)},
                               {0, moneyAt(row(10), 46), moneyAt(row(10), 64)},
                               {0, 0, moneyAt(row(12), 64)}};
        double stake = 0;
        double won = 0;
        for (const TypedBet& bet : betsOf(race, player)) {
            stake += bet.amount;
            int kind = bet.letter == 'w' ? 1 : bet.letter == 'p' ? 2 : 3;
            for (int k = 0; k < 3; ++k) {
                if (horses[k] == bet.horse) {
                    if (k + 1 <= kind) won += bet.amount * prices[k][kind - 1] / 2;
                    break;
                }
            }
        }
        cardStake += stake;
        EXPECT_DOUBLE_EQ(moneyAt(row(16), 21), stake) << "race " << race << " player " << player;
        // Shown prices are rounded to cents; the sums are of the unrounded prices.
        EXPECT_NEAR(moneyAt(row(17), 21), won, 0.006 * static_cast<double>(player) + 0.005)
            << "race " << race << " player " << player;
        EXPECT_NEAR(moneyAt(row(18), 21), moneyAt(row(17), 21) - stake, 0.011);
    }
    EXPECT_EQ(blocks, races * players);
    return cardStake;
}

TEST(WholeGame, TwoCardsInOneFolderEndNormallyAndCarryHorsesAndChampions) {
    ScratchDir dir;
    dir.addProgramFile();

    SimRun first = runSim(dir.path, wholeCardKeys('y'), {"--time", "45000.25", "--date", "03-04-2026"});
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_TRUE(first.errors.empty()) << first.errors;
    double firstStake = checkEarnings(first);
    auto horsesAfterFirst = fileBytes(dir.path / "horses.dat");
    auto championsAfterFirst = fileBytes(dir.path / "players.dat");
    ASSERT_EQ(horsesAfterFirst.size(), 6400u);
    ASSERT_EQ(championsAfterFirst.size(), 520u);
    EXPECT_NEAR(doubleAt(championsAfterFirst, 12 * 40 + 12), firstStake, 1e-3);  // record 13: took in

    EXPECT_EQ(first.trace.back()["ev"].str(), "end");

    SimRun second = runSim(dir.path, wholeCardKeys('n'), {"--time", "50000", "--date", "03-05-2026"});
    ASSERT_EQ(second.status, 0) << second.errors;
    double secondStake = checkEarnings(second);
    auto horsesAfterSecond = fileBytes(dir.path / "horses.dat");
    auto championsAfterSecond = fileBytes(dir.path / "players.dat");
    ASSERT_EQ(horsesAfterSecond.size(), 6400u);
    ASSERT_EQ(championsAfterSecond.size(), 520u);

    // The second card raced ten blocks and left the other fifteen as the first left them.
    int changedBlocks = 0;
    for (std::size_t block = 0; block < 25; ++block) {
        bool same = std::equal(horsesAfterFirst.begin() + static_cast<long>(block * 256),
                               horsesAfterFirst.begin() + static_cast<long>(block * 256 + 256),
                               horsesAfterSecond.begin() + static_cast<long>(block * 256));
        changedBlocks += same ? 0 : 1;
    }
    EXPECT_EQ(changedBlocks, 10);

    // The all-time books hold both cards.
    EXPECT_NEAR(doubleAt(championsAfterSecond, 12 * 40 + 12), firstStake + secondStake, 1e-3);
    double firstPaid = doubleAt(championsAfterFirst, 12 * 40 + 20);
    EXPECT_GT(doubleAt(championsAfterSecond, 12 * 40 + 20), firstPaid);
    // The first card's best single payoff is still on the all-time list, or beaten.
    EXPECT_GE(doubleAt(championsAfterSecond, 12), doubleAt(championsAfterFirst, 12));

    auto books = eventsOf(second.trace, "input");
    bool sawBooks = false;
    for (const Json& input : books) {
        if (input["screen"][18].str().find("HIT ANY KEY TO EXIT THE GAME !") != std::string::npos) {
            sawBooks = true;
            const std::string heading = "              THIS RACING CARD                             ALL TIME";
            EXPECT_EQ(input["screen"][2].str(), heading + std::string(80 - heading.size(), ' '));
            EXPECT_NEAR(moneyAt(input["screen"][5].str(), 21), secondStake, 0.005);
            EXPECT_NEAR(moneyAt(input["screen"][5].str(), 66), firstStake + secondStake, 0.005);
        }
    }
    EXPECT_TRUE(sawBooks);
}

// Without a trace nothing of the trace is written, and the card plays
// exactly as a traced one: the same exit and the same data files.
TEST(WholeGame, CardsWithoutATracePlayAsTracedOnes) {
    ScratchDir traced;
    traced.addProgramFile();
    const SimRun reference = runSim(traced.path, wholeCardKeys('n'), {"--time", "1000"});
    ASSERT_EQ(reference.status, 0) << reference.errors;
    for (const std::vector<std::string>& noTrace :
         {std::vector<std::string>{"--no-trace"}, std::vector<std::string>{"--trace", "/dev/null"}}) {
        ScratchDir dir;
        dir.addProgramFile();
        std::vector<std::string> options{"--time", "1000"};
        options.insert(options.end(), noTrace.begin(), noTrace.end());
        const SimRun run = runSim(dir.path, wholeCardKeys('n'), options);
        EXPECT_EQ(run.status, 0) << noTrace[0] << run.errors;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "trace.jsonl")) << noTrace[0];
        EXPECT_EQ(fileBytes(dir.path / "horses.dat"), fileBytes(traced.path / "horses.dat")) << noTrace[0];
        EXPECT_EQ(fileBytes(dir.path / "players.dat"), fileBytes(traced.path / "players.dat")) << noTrace[0];
    }
    // A run whose keys run out still ends with status 3.
    ScratchDir cut;
    cut.addProgramFile();
    EXPECT_EQ(runSim(cut.path, "nc  2\n", {"--no-trace"}).status, 3);
}

// A key file saved with CR LF line ends, as a Windows editor saves it, types
// one Enter at each line end, as a lone CR or line feed does.
TEST(WholeGame, AKeyFileWithCrLfLineEndsPlaysAsOneWithLineFeeds) {
    const std::string keys = payingCardKeys();
    std::string withCrLf;
    std::string withCr;
    for (char ch : keys) {
        withCrLf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        withCr += ch == '\n' ? '\r' : ch;
    }
    ScratchDir reference;
    reference.addProgramFile();
    ASSERT_EQ(runSim(reference.path, keys, {"--time", "2000"}).status, 0);
    for (const std::string& variant : {withCrLf, withCr}) {
        ScratchDir dir;
        dir.addProgramFile();
        const SimRun run = runSim(dir.path, variant, {"--time", "2000"});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(fileText(dir.path / "trace.jsonl"), fileText(reference.path / "trace.jsonl"));
        EXPECT_EQ(fileBytes(dir.path / "players.dat"), fileBytes(reference.path / "players.dat"));
    }
}

}  // namespace
}  // namespace hoofbeat::test
