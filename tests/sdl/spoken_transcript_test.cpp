#include "backends/sdl/spoken_transcript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "game/ui/screen.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

using namespace std::chrono_literals;

// What the service was asked, in order, as each call begins: each text, and
// "(stop)" for a cut. A service told to hold keeps its calls from returning
// until it is let go.
struct Heard {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> calls;
    bool holding = false;
    bool failing = false;

    // The calls once there are at least count, or what there is after a while.
    std::vector<std::string> atLeast(std::size_t count) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, 10s, [&] { return calls.size() >= count; });
        return calls;
    }
    void hold(bool on) {
        std::lock_guard lock(mutex);
        holding = on;
        changed.notify_all();
    }
};

class FakeService final : public SpeechService {
public:
    explicit FakeService(Heard& heard) : heard_(heard) {}
    bool say(const std::string& text) override { return call(text); }
    bool stop() override { return call("(stop)"); }

private:
    bool call(const std::string& what) {
        std::unique_lock lock(heard_.mutex);
        heard_.calls.push_back(what);
        heard_.changed.notify_all();
        heard_.changed.wait(lock, [&] { return !heard_.holding; });
        return !heard_.failing;
    }
    Heard& heard_;
};

SpeechQueue::Opener fakeOpener(Heard& heard) {
    return [&heard](std::string&) -> std::unique_ptr<SpeechService> { return std::make_unique<FakeService>(heard); };
}

// The problem once it is there, or nothing after a while.
std::optional<std::string> problemOf(SpokenTranscript& voice, std::chrono::milliseconds within = 10s) {
    for (auto waited = 0ms; waited < within; waited += 10ms) {
        if (std::optional<std::string> problem = voice.takeProblem()) return problem;
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

struct Listening {
    explicit Listening(const std::string& keys) : game(keys), voice(fakeOpener(heard)) {
        game.platform.listener = &voice.listener();
        voice.hearFromNow();
    }
    Heard heard;
    test::VirtualGame game;
    SpokenTranscript voice;
    Platform& p() { return game.platform; }
};

// Each line as it comes; a typed answer as it is echoed.
TEST(SpokenTranscript, EachLineIsSaidAsItComesAndEachTypedKeyAsItIsEchoed) {
    Listening listening("42\r");
    Platform& p = listening.p();
    printAt(p, 1, 1, "RACE NUMBER 1");
    printAt(p, 2, 1, "THIS RACE");
    locate(p, 4, 1);
    lineEntry(p, "HOW MANY RACES ? ( 1 - 10 ) ");
    EXPECT_EQ(listening.heard.atLeast(5),
              (std::vector<std::string>{"RACE NUMBER 1", "THIS RACE", "HOW MANY RACES ? (1 to 10)", "4", "2"}));
}

// A key cuts short what is being said, then its echo is said; F2 says the
// last line again and F3 the question in full, each cutting short first.
TEST(SpokenTranscript, AKeyCutsShortButNotItsEchoAndTheRepeatKeysSayAgain) {
    Listening listening("7\r");
    Platform& p = listening.p();
    printAt(p, 1, 1, "dollar amount       horse number");
    printAt(p, 5, 1, "a long row");
    locate(p, 3, 1);
    listening.heard.hold(true);
    listening.voice.listener().paused(screenView(p));
    listening.heard.atLeast(1);  // the first row is being said
    listening.voice.keyTyped();
    listening.heard.hold(false);
    lineEntry(p, "");
    listening.heard.atLeast(4);  // each cut waits for what it cuts to be under way
    listening.voice.repeatLine();
    listening.heard.atLeast(6);
    listening.voice.repeatQuestion();
    const std::vector<std::string> calls = listening.heard.atLeast(8);
    // The first row was under way, the second waited and was dropped.
    EXPECT_EQ(calls, (std::vector<std::string>{"dollar amount       horse number", "(stop)", "dollar amount:", "7",
                                               "(stop)", "dollar amount: 7", "(stop)", "dollar amount: 7"}));
}

// What the journal of a resumed game replays is kept unsaid; the game
// opens by saying its last line.
TEST(SpokenTranscript, NothingIsSaidBeforeTheGameIsFirstShownThenItsLastLine) {
    Heard heard;
    test::VirtualGame game("3\r");
    SpokenTranscript voice(fakeOpener(heard));
    game.platform.listener = &voice.listener();
    printAt(game.platform, 1, 1, "RACE NUMBER 1");
    locate(game.platform, 3, 1);
    lineEntry(game.platform, "HOW MANY PLAYERS ARE THERE ? ");
    printAt(game.platform, 5, 1, "HIT ANY KEY");
    voice.listener().paused(screenView(game.platform));
    voice.hearFromNow();
    voice.hearFromNow();
    EXPECT_EQ(heard.atLeast(1), (std::vector<std::string>{"HIT ANY KEY"}));
    voice.repeatQuestion();
    EXPECT_EQ(heard.atLeast(3), (std::vector<std::string>{"HIT ANY KEY", "(stop)", "HOW MANY PLAYERS ARE THERE ? 3"}));
}

TEST(SpokenTranscript, AMissingFailingOrStalledServiceIsToldOnceAndTheGameGoesOn) {
    {
        Heard heard;
        SpokenTranscript voice([](std::string& error) -> std::unique_ptr<SpeechService> {
            error = "no speech-dispatcher library (libspeechd.so.2)";
            return nullptr;
        });
        EXPECT_EQ(problemOf(voice), "no speech-dispatcher library (libspeechd.so.2)");
        EXPECT_EQ(voice.takeProblem(), std::nullopt);
    }
    {
        Heard heard;
        heard.failing = true;
        SpokenTranscript voice(fakeOpener(heard));
        voice.repeatLine();  // a cut, which fails
        EXPECT_EQ(problemOf(voice), "the speech service failed");
        EXPECT_EQ(voice.takeProblem(), std::nullopt);
    }
    {
        Listening listening(" ");
        listening.heard.hold(true);
        Platform& p = listening.p();
        printAt(p, 1, 1, "HIT ANY KEY");
        const auto before = std::chrono::steady_clock::now();
        waitForKey(p);  // the game does not wait on the stalled service
        EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
        EXPECT_EQ(problemOf(listening.voice), "the speech service does not answer");
        EXPECT_EQ(listening.voice.takeProblem(), std::nullopt);
        listening.heard.hold(false);
    }
}

}  // namespace
}  // namespace hoofbeat
