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

#include "random_play.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
        EXPECT_TRUE(oneLine && run.errors.starts_with("hoofbeat-sim: ") && namesIt) << what << ": " << run.errors;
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

// After a paying card on damaged files, the horses file again holds 200
// horses a race can run, and the champion file's amounts and totals are
// all finite, ready for the next card.
void expectFilesWholeAfterACard(const std::filesystem::path& dir, const std::string& what) {
    const Bytes horses = fileBytes(dir / "horses.dat");
    ASSERT_GE(horses.size(), 6400u) << what;
    for (std::size_t r = 0; r < 200; ++r) {
        HorseRecord record;
        std::copy_n(horses.begin() + static_cast<std::ptrdiff_t>(r * 32), 32, record.begin());
        EXPECT_TRUE(raceableHorse(decodeHorse(record))) << what << ": record " << r + 1;
    }
    const Bytes champions = fileBytes(dir / "players.dat");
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
    const Bytes goodHorses = fileBytes(dir.path / "horses.dat");
    const Bytes goodChampions = fileBytes(dir.path / "players.dat");
    ASSERT_EQ(goodHorses.size(), 6400u);
    ASSERT_EQ(goodChampions.size(), 520u);

    struct Case {
        std::string file;
        const Bytes& good;
        std::vector<Damage> damage;
    };
    std::vector<Damage> horseDamage = wholeFileDamage();
    for (Damage& d : horseFieldDamage()) horseDamage.push_back(std::move(d));
    std::vector<Damage> championDamage = wholeFileDamage();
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
