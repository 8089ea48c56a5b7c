// Whole runs of the game under seeded noise: keys typed anywhere, data files
// damaged in every way, the printer failing. A run may only end normally
// (0), waiting for a key with none left (3), or on a file or device failure
// it reports in one line (1).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

using Bytes = std::vector<unsigned char>;

// Draws from a fixed seed, taken straight from the engine so that every
// library gives the same sequence.
struct Dice {
    explicit Dice(unsigned seed) : engine(seed) {}
    std::mt19937 engine;
    int below(int n) { return static_cast<int>(engine() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    T pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }
    Bytes bytes(int count) {
        Bytes out;
        for (int i = 0; i < count; ++i) out.push_back(static_cast<unsigned char>(below(256)));
        return out;
    }
    std::string keys(int count) {
        const Bytes typed = bytes(count);
        return {typed.begin(), typed.end()};
    }
};

const std::vector<std::string> oddLines = {"1e38",  "3.4e38", "9e99",  "-3",  ".5",   "0",   "9",  "1.5",
                                           "2,5",   "\"7\"",  "5x",    "1E+", "1d39", "7 x", "+2", "",
                                           "1e-45", "0002",   "65535", "x",   "W",    "ww",  " s", "\"p"};

// Something a player might type where it does not belong.
std::string noise(Dice& dice) {
    switch (dice.below(6)) {
        case 0:
            return dice.keys(1 + dice.below(5));
        case 1:
            return std::string(static_cast<std::size_t>(1 + dice.below(40)), '\b');
        case 2:
            return dice.pick(std::vector<std::string>{"Y", "N", "C", "H", "P", "V", "W", "S"});
        case 3:
            return std::string(static_cast<std::size_t>(80 + dice.below(300)), static_cast<char>('a' + dice.below(26)));
        case 4:
            return "\n";
        default:
            return dice.pick(oddLines) + "\n";
    }
}

// A card typed key by key, with noise slipped in before a key now and then.
std::string cardKeys(Dice& dice, int noisePercent) {
    std::string keys;
    const auto type = [&](const std::string& text) {
        if (dice.chance(noisePercent)) keys += noise(dice);
        keys += text;
    };
    const int races = 1 + dice.below(2);
    const int players = 1 + dice.below(3);
    type(dice.chance(50) ? "y" : "n");
    type(dice.chance(50) ? "c" : "h");
    type("  ");
    type(std::to_string(races) + "\n");
    type(std::to_string(players) + "\n");
    for (int p = 0; p < players; ++p) {
        type(dice.pick(std::vector<std::string>{"ann", "", "  smith, john", "\"a, b\" c", std::string(200, 'z')}) +
             "\n");
    }
    const bool printedCard = dice.chance(40);
    type(printedCard ? "p" : "v");
    if (printedCard) type(dice.chance(50) ? " n" : " y n");  // one or two copies
    type(" ");
    const bool betRecord = dice.chance(40);
    for (int race = 1; race <= races; ++race) {
        if (race == 1) type(betRecord ? "y" : "n");
        for (int p = 0; p < players; ++p) {
            const int bets = dice.below(11);
            for (int b = 0; b < bets; ++b) {
                type(dice.pick(std::vector<std::string>{"2", "5", "2.50", "100"}) + "\n");
                type(std::to_string(1 + dice.below(8)) + "\n");
                type(dice.pick(std::vector<std::string>{"w", "p", "s"}) + "\n");
            }
            if (bets < 10) type("\n");
        }
        if (betRecord) type(" ");
        type(" " + std::string(static_cast<std::size_t>(players), ' '));
    }
    type(dice.chance(50) ? "y  " : "n ");
    return keys;
}

// A card that always pays: two players back every horse to win in its one race.
std::string payingCardKeys() {
    std::string keys = "nc  1\n2\nann\nbob\nv n";
    for (int p = 0; p < 2; ++p) {
        for (int horse = 1; horse <= 8; ++horse) keys += "2\n" + std::to_string(horse) + "\nw\n";
        keys += "\n";
    }
    return keys + "   y  ";
}

Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <typename T>
void put(Bytes& bytes, std::size_t offset, T value) {
    const auto bits = std::bit_cast<std::array<unsigned char, sizeof(T)>>(value);
    std::copy(bits.begin(), bits.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

template <typename T>
std::string label(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

double amountAt(const Bytes& bytes, std::size_t offset) {
    double value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The run ended in one of the three ways a run may end, and said so.
void expectSoundEnd(const SimRun& run, const std::string& what) {
    ASSERT_FALSE(run.trace.empty()) << what;
    const Json& last = run.trace.back();
    ASSERT_TRUE(last.has("ev") && last["ev"].str() == "end") << what;
    EXPECT_EQ(last["status"].number(), run.status) << what;
    if (run.status == 1) {
        const bool oneLine = run.errors.find('\n') == run.errors.size() - 1;
        const bool namesIt = run.errors.find("horses.dat") != std::string::npos ||
                             run.errors.find("players.dat") != std::string::npos ||
                             run.errors.find("printer") != std::string::npos;
        EXPECT_TRUE(oneLine && run.errors.starts_with("hoofbeat: ") && namesIt) << what << ": " << run.errors;
    } else {
        EXPECT_TRUE(run.status == 0 || run.status == 3) << what << ": status " << run.status;
        EXPECT_EQ(run.errors, "") << what;
    }
}

class Robustness : public ::testing::Test {
protected:
    Robustness() { dir.addProgramFile(); }
    void removeDataFiles() const {
        std::filesystem::remove_all(dir.path / "horses.dat");
        std::filesystem::remove_all(dir.path / "players.dat");
    }
    ScratchDir dir;
};

TEST_F(Robustness, NoisyKeysEndOnlyInTheThreeWaysARunMayEnd) {
    std::vector<int> statuses;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        Dice dice(seed);
        const std::string keys = seed % 5 == 0 ? dice.keys(500 + dice.below(1500))
                                               : cardKeys(dice, dice.pick(std::vector<int>{0, 2, 5, 20}));
        std::vector<std::string> options = {"--time", std::to_string(dice.below(86400)) + ".5"};
        if (dice.chance(40)) {
            options.push_back("--printer-fail");
            options.push_back(std::to_string(1 + dice.below(60)) + "," + std::to_string(61 + dice.below(200)));
        }
        if (seed % 8 == 1) options.insert(options.end(), {"--frames", "frames"});
        const bool read = seed % 2 == 0;
        if (read) options.insert(options.end(), {"--transcript", "transcript.txt"});
        if (dice.chance(30)) removeDataFiles();  // the game starts them afresh
        const SimRun run = runSim(dir.path, keys, options);
        expectSoundEnd(run, "seed " + std::to_string(seed));
        if (read) {
            // Whatever was typed, the transcript is plain lines: no control byte but the line end.
            std::ifstream in(dir.path / "transcript.txt", std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_FALSE(text.empty()) << "seed " << seed;
            EXPECT_TRUE(std::none_of(text.begin(), text.end(),
                                     [](char ch) {
                                         const auto byte = static_cast<unsigned char>(ch);
                                         return (byte < 0x20 && byte != '\n') || byte == 0x7f;
                                     }))
                << "seed " << seed;
        }
        statuses.push_back(run.status);
        std::filesystem::remove_all(dir.path / "frames");
    }
    // The set holds cards played to their end as well as cut short.
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), 0), statuses.end());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), 3), statuses.end());
}

// Each damage on top of the files a clean card left behind.
struct Damage {
    std::string what;
    std::function<void(Bytes& file, Dice& dice)> apply;
};

constexpr float nanF = std::numeric_limits<float>::quiet_NaN();
constexpr float infF = std::numeric_limits<float>::infinity();
constexpr double nanD = std::numeric_limits<double>::quiet_NaN();
constexpr double infD = std::numeric_limits<double>::infinity();

const std::vector<Damage> wholeFileDamage = {
    {"empty", [](Bytes& f, Dice&) { f.clear(); }},
    {"truncated", [](Bytes& f, Dice& d) { f.resize(static_cast<std::size_t>(d.below(static_cast<int>(f.size())))); }},
    {"oversized",
     [](Bytes& f, Dice& d) {
         const Bytes more = d.bytes(3000);
         f.insert(f.end(), more.begin(), more.end());
     }},
    {"random bytes", [](Bytes& f, Dice& d) { f = d.bytes(static_cast<int>(f.size())); }},
};

// Every record of the horses file gets the same bad field.
std::vector<Damage> horseFieldDamage() {
    std::vector<Damage> out;
    for (float v : {nanF, infF, 3e38f, -10.0f, 10.5f}) {
        out.push_back({"rating " + label(v), [v](Bytes& f, Dice&) {
                           for (std::size_t r = 0; r < 200; ++r) put(f, r * 32 + 24, v);
                       }});
        out.push_back({"odds value " + label(v), [v](Bytes& f, Dice&) {
                           for (std::size_t r = 0; r < 200; ++r) put(f, r * 32 + 28, v);
                       }});
    }
    out.push_back({"odds fraction and name bytes", [](Bytes& f, Dice& d) {
                       for (std::size_t r = 0; r < 200; ++r) {
                           put(f, r * 32 + 20, std::int16_t{-32768});
                           put(f, r * 32 + 22, std::int16_t{0});
                           const Bytes name = d.bytes(20);
                           std::copy(name.begin(), name.end(), f.begin() + static_cast<std::ptrdiff_t>(r * 32));
                       }
                   }});
    return out;
}

// Every record of the champion file gets the same bad field.
std::vector<Damage> championFieldDamage() {
    std::vector<Damage> out;
    for (double v : {nanD, infD, 1e300, -5.0}) {
        for (std::size_t offset : {12u, 20u}) {
            out.push_back({"offset " + std::to_string(offset) + " " + label(v), [v, offset](Bytes& f, Dice&) {
                               for (std::size_t r = 0; r < 13; ++r) put(f, r * 40 + offset, v);
                           }});
        }
    }
    out.push_back({"odds and text bytes", [](Bytes& f, Dice& d) {
                       for (std::size_t r = 0; r < 13; ++r) {
                           const Bytes name = d.bytes(12);
                           std::copy(name.begin(), name.end(), f.begin() + static_cast<std::ptrdiff_t>(r * 40));
                           put(f, r * 40 + 28, std::int16_t{-32768});
                           put(f, r * 40 + 30, std::int16_t{12345});
                       }
                   }});
    return out;
}

// After a paying card on damaged files, the horses file again holds 200
// horses a race can run, and the champion file's amounts and totals are
// all finite, ready for the next card.
void expectFilesWholeAfterACard(const std::filesystem::path& dir, const std::string& what) {
    const Bytes horses = readBytes(dir / "horses.dat");
    ASSERT_GE(horses.size(), 6400u) << what;
    for (std::size_t r = 0; r < 200; ++r) {
        HorseRecord record;
        std::copy_n(horses.begin() + static_cast<std::ptrdiff_t>(r * 32), 32, record.begin());
        EXPECT_TRUE(raceableHorse(decodeHorse(record))) << what << ": record " << r + 1;
    }
    const Bytes champions = readBytes(dir / "players.dat");
    ASSERT_EQ(champions.size(), 520u) << what;
    for (std::size_t r = 0; r < 13; ++r) {
        const double amount = amountAt(champions, r * 40 + 12);
        EXPECT_TRUE(std::isfinite(amount) && amount >= 0) << what << ": record " << r + 1;
    }
    const double paidOut = amountAt(champions, 12 * 40 + 20);
    EXPECT_TRUE(std::isfinite(paidOut) && paidOut >= 0) << what;
}

TEST_F(Robustness, DamagedDataFilesAreMadeGoodOrEndTheProgramNamingThem) {
    ASSERT_EQ(runSim(dir.path, payingCardKeys(), {"--time", "100"}).status, 0);
    const Bytes goodHorses = readBytes(dir.path / "horses.dat");
    const Bytes goodChampions = readBytes(dir.path / "players.dat");
    ASSERT_EQ(goodHorses.size(), 6400u);
    ASSERT_EQ(goodChampions.size(), 520u);

    struct Case {
        std::string file;
        const Bytes& good;
        std::vector<Damage> damage;
    };
    std::vector<Damage> horseDamage = wholeFileDamage;
    for (Damage& d : horseFieldDamage()) horseDamage.push_back(std::move(d));
    std::vector<Damage> championDamage = wholeFileDamage;
    for (Damage& d : championFieldDamage()) championDamage.push_back(std::move(d));
    const Case cases[] = {{"horses.dat", goodHorses, horseDamage}, {"players.dat", goodChampions, championDamage}};

    unsigned seed = 1000;
    for (const Case& c : cases) {
        for (const Damage& d : c.damage) {
            Dice dice(++seed);
            writeBytes(dir.path / "horses.dat", goodHorses);
            writeBytes(dir.path / "players.dat", goodChampions);
            Bytes damaged = c.good;
            d.apply(damaged, dice);
            writeBytes(dir.path / c.file, damaged);
            const std::string what = c.file + " " + d.what;
            const SimRun run = runSim(dir.path, payingCardKeys(), {"--time", std::to_string(seed)});
            EXPECT_EQ(run.status, 0) << what << ": " << run.errors;
            expectSoundEnd(run, what);
            expectFilesWholeAfterACard(dir.path, what);
        }
    }

    // A folder where a data file should be cannot be made good.
    for (const std::string file : {"horses.dat", "players.dat"}) {
        removeDataFiles();
        std::filesystem::create_directory(dir.path / file);
        const SimRun run = runSim(dir.path, payingCardKeys());
        EXPECT_EQ(run.status, 1) << file;
        EXPECT_NE(run.errors.find(file), std::string::npos) << run.errors;
        expectSoundEnd(run, file + " a folder");
    }
}

}  // namespace
}  // namespace hoofbeat::test
