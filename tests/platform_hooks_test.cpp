// What the platform asks of every backend beyond the game's own calls.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "machine/platform.h"

namespace hoofbeat {
namespace {

// A machine that only records in what order it was asked to show and to sleep.
class RecordingBackend final : public Backend {
public:
    std::vector<std::string> calls;
    double clock = 0;

    double now() override { return clock; }
    void sleepUntil(double time) override {
        calls.push_back("sleep");
        clock = std::max(clock, time);
    }
    std::optional<unsigned char> takeKey() override { return std::nullopt; }
    void show(const ScreenView& screen) override { calls.push_back("show " + rowText(screen.text, 1).substr(0, 8)); }
    void sound(const ScheduledNote&) override {}
    double timeOfDay() override { return 0; }
    std::string date() override { return "01-01-2000"; }
    bool printLine(std::string_view) override { return true; }
    bool formFeed() override { return true; }
    void reportFailure(std::string_view message) override { std::cerr << "box: " << message << '\n'; }
};

TEST(PlatformHooks, MusicWaitingForRoomInTheQueueShowsTheScreenFirst) {
    RecordingBackend backend;
    Platform platform = makePlatform(backend);
    locate(platform, 1, 1);
    writeText(platform, "TITLEBOX");
    // Forty notes: the last eight wait for places in the 32-entry queue.
    playMusic(platform, "mb t255 l64 cdefgabcdefgabcdefgabcdefgabcdefgabcdefgabcdefg");
    ASSERT_FALSE(backend.calls.empty());
    EXPECT_EQ(backend.calls.front(), "show TITLEBOX");
    for (std::size_t i = 1; i < backend.calls.size(); ++i) {
        if (backend.calls[i] == "sleep") {
            EXPECT_EQ(backend.calls[i - 1].substr(0, 4), "show") << i;
        }
    }
}

TEST(PlatformHooks, AFailureGoesToTheBackendAsWellAsToStandardError) {
    EXPECT_EXIT(
        {
            RecordingBackend backend;
            Platform platform = makePlatform(backend);
            failProgram(platform, "players.dat", "Permission denied");
        },
        ::testing::ExitedWithCode(1),
        "^hoofbeat: players.dat: Permission denied\nbox: hoofbeat: players.dat: Permission denied\n$");
}

}  // namespace
}  // namespace hoofbeat
