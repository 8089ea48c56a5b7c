// Journals damaged in seeded ways, resumed by hoofbeat-sim. A resume may end
// normally (0), wait for a key with none left (3) or refuse in one line (1),
// and a refusal leaves the player's files as they were. The environment's
// HOOFBEAT_FUZZ_RUNS and HOOFBEAT_FUZZ_SEED make a longer run of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

namespace fs = std::filesystem;

int fromEnvironment(const char* name, int otherwise) {
    const char* given = std::getenv(name);
    return given != nullptr ? std::atoi(given) : otherwise;
}

struct Damage {
    explicit Damage(unsigned seed) : engine(seed) {}
    std::mt19937 engine;
    std::size_t below(std::size_t n) { return n == 0 ? 0 : engine() % n; }
    std::string bytes(std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) out += static_cast<char>(engine() & 0xFF);
        return out;
    }

    std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t feed = text.find('\n', start);
            feed = feed == std::string::npos ? text.size() : feed + 1;
            out.push_back(text.substr(start, feed - start));
            start = feed;
        }
        return out;
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& line : lines) out += line;
        return out;
    }

    // One kind of damage a disk, a copy or a hand can do.
    std::string once(std::string text) {
        std::vector<std::string> l = lines(text);
        switch (below(9)) {
            case 0:
                if (!text.empty()) text[below(text.size())] = static_cast<char>(engine() & 0xFF);
                return text;
            case 1:
                return text.substr(0, below(text.size() + 1));
            case 2:
                if (!l.empty()) l.erase(l.begin() + static_cast<std::ptrdiff_t>(below(l.size())));
                return joined(l);
            case 3:
                if (!l.empty()) l.insert(l.begin() + static_cast<std::ptrdiff_t>(below(l.size())), l[below(l.size())]);
                return joined(l);
            case 4:
                if (l.size() > 1) std::swap(l[below(l.size())], l[below(l.size())]);
                return joined(l);
            case 5:
                if (!l.empty()) l[below(l.size())] = bytes(below(80)) + "\n";
                return joined(l);
            case 6:
                return text.insert(below(text.size() + 1), bytes(1 + below(8)));
            case 7: {  // a digit of a key line: its time, its byte or its check
                const std::size_t at = text.find("key ", below(text.size()));
                const std::size_t digit = at == std::string::npos ? text.size() : at + 4 + below(20);
                if (digit < text.size()) text[digit] = "0123456789abcdef"[below(16)];
                return text;
            }
            default:
                return bytes(below(4000));
        }
    }
};

TEST(JournalFuzz, DamagedJournalsNeverCrashAndARefusalLeavesTheFilesAlone) {
    const int runs = fromEnvironment("HOOFBEAT_FUZZ_RUNS", 40);
    const unsigned seed = static_cast<unsigned>(fromEnvironment("HOOFBEAT_FUZZ_SEED", 1));
    // A journal of half a card, on the files of a card played before.
    const std::string keys = "nc  1\n2\nann\nbob\nv n2\n3\nw\n\n4\n5\np\n\n   n ";
    const std::size_t cut = keys.find("4\n5");
    ScratchDir player;
    player.addProgramFile();
    ASSERT_EQ(runSim(player.path, keys).status, 0);
    ASSERT_EQ(runSim(player.path, keys.substr(0, cut), {"--journal", "whole.hbj"}).status, 3);
    const std::string journal = fileText(player.path / "whole.hbj");
    const std::string horses = fileText(player.path / "horses.dat");
    const std::string players = fileText(player.path / "players.dat");

    Damage damage(seed);
    int refused = 0;
    for (int run = 0; run < runs; ++run) {
        // Half the damage falls on the keys alone, past the start files that
        // make up most of the bytes.
        const std::size_t header = damage.below(2) == 0 ? 0 : journal.find("\ntime ") + 1;
        std::string damaged = journal.substr(header);
        for (std::size_t times = 1 + damage.below(3); times > 0; --times) damaged = damage.once(damaged);
        damaged = journal.substr(0, header) + damaged;
        ScratchDir dir;
        dir.addProgramFile();
        std::ofstream(dir.path / "horses.dat", std::ios::binary) << horses;
        std::ofstream(dir.path / "players.dat", std::ios::binary) << players;
        std::ofstream(dir.path / "j.hbj", std::ios::binary) << damaged;

        const SimRun resumed = runSim(dir.path, keys.substr(cut), {"--resume", "j.hbj"});
        SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run) + ": " + resumed.errors);
        EXPECT_TRUE(resumed.status == 0 || resumed.status == 1 || resumed.status == 3) << resumed.status;
        EXPECT_EQ(resumed.errors.find("Sanitizer"), std::string::npos);
        EXPECT_EQ(resumed.errors.find("runtime error"), std::string::npos);
        // At most the note of a cut last line beside the report.
        EXPECT_LE(std::count(resumed.errors.begin(), resumed.errors.end(), '\n'), 2);
        if (resumed.status == 1) {
            ++refused;
            EXPECT_EQ(fileText(dir.path / "horses.dat"), horses);
            EXPECT_EQ(fileText(dir.path / "players.dat"), players);
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(refused, 0);
    std::cout << runs << " damaged journals from seed " << seed << ", " << refused << " refused\n";
}

}  // namespace
}  // namespace hoofbeat::test
