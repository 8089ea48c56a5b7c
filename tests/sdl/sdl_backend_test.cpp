// The SDL machine on SDL's dummy video driver and its disk audio driver,
// which writes the sound stream to a file as it plays, in real time.
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_window.h"
#include "game/ui/screen.h"
#include "headless.h"
#include "host/sound/speaker.h"
#include "machine/platform.h"
#include "sound_analysis.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

using test::openHeadless;
using test::push;
using test::textInput;

constexpr int rate = SdlAudio::requestedRate;

SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Window* gameWindow() {
    for (Uint32 id = 1; id < 100; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window != nullptr && std::strcmp(SDL_GetWindowTitle(window), "HOOFBEAT") == 0) return window;
    }
    return nullptr;
}

// The window's pixels as last presented, 0xRRGGBB.
struct WindowPixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)] & 0xFFFFFFu; }
};

WindowPixels readWindow() {
    WindowPixels pixels;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(gameWindow()), SDL_PIXELFORMAT_ARGB8888, 0);
    pixels.width = argb->w;
    pixels.height = argb->h;
    pixels.argb.resize(static_cast<std::size_t>(pixels.width * pixels.height));
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(pixels.argb.data() + static_cast<std::size_t>(y * pixels.width),
                    static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch,
                    static_cast<std::size_t>(pixels.width) * 4);
    SDL_FreeSurface(argb);
    return pixels;
}

// The window is drawn, and its events taken, while the game waits.
void showAndWait(SdlBackend& backend, const Platform& platform) {
    backend.show(screenView(platform));
    backend.sleepUntil(backend.now() + 0.03);
}

struct SdlMachine : ::testing::Test {
    test::ScratchDir dir;
    std::filesystem::path soundFile = dir.path / "speaker.raw";
    std::unique_ptr<SdlBackend> backend = openHeadless(soundFile);
};

std::vector<float> readSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

std::vector<ScheduledNote> soundingEntries(const Platform& platform) {
    std::vector<ScheduledNote> sounding;
    for (const ScheduledNote& entry : platform.music.entries)
        if (entry.note.hz > 0) sounding.push_back(entry);
    return sounding;
}

TEST_F(SdlMachine, SpeakerPlaysTheMusicQueueOnTheGameClock) {
    ASSERT_TRUE(backend);
    // The device renders one buffer of about 43 ms ahead of what is heard.
    const double buffer = backend->audioBufferSeconds();
    EXPECT_DOUBLE_EQ(buffer, static_cast<double>(SdlAudio::requestedBufferSamples) / rate);

    Platform platform = makePlatform(*backend);
    playMusic(platform, "mb t160 p16 o3l4cl8el4g");  // the start-up jingle's first notes
    std::vector<ScheduledNote> sounding = soundingEntries(platform);
    waitForMusic(platform, 0);
    // Placed when the game has waited for the music: where the stream stands now.
    const std::size_t placedAfterWait = sounding.size();
    bell(platform);
    playMusic(platform, "p16");
    playTone(platform, 140, 0.5);  // the race's step tones
    playMusic(platform, "p16");
    playTone(platform, 110, 0.25);
    const std::vector<ScheduledNote> more = soundingEntries(platform);
    sounding.insert(sounding.end(), more.begin(), more.end());
    waitForMusic(platform, 0);
    const double waitEnded = backend->now();
    backend->sleepUntil(waitEnded + 0.05);  // the stream's last buffers reach the file
    backend.reset();                        // and it is closed

    const std::vector<float> samples = readSamples(soundFile);
    const std::vector<test::Burst> bursts = test::findBursts(samples, rate, Speaker::amplitude);
    ASSERT_EQ(bursts.size(), sounding.size());
    const double halfRamp = Speaker::rampSeconds / 2;
    // While the device starts, SDL may put out silent buffers before the
    // first one rendered (more of them on a busy machine): the file then runs
    // that much behind the clock, once, and every later note keeps to it.
    const double lead = bursts[0].start - halfRamp - sounding[0].start;
    EXPECT_GE(lead, -0.0005);
    EXPECT_LE(lead, 0.1);
    for (std::size_t i = 0; i < sounding.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "note " << i << " at " << sounding[i].note.hz << " Hz");
        // Where the stream holds a note is where the game's clock put it; a
        // note placed at the clock's time may meet a buffer just rendered and
        // start up to one buffer late.
        const double expected = sounding[i].start + lead + halfRamp;
        const double late = i == placedAfterWait ? buffer : 0.0;
        EXPECT_GE(bursts[i].start, expected - 0.0005);
        EXPECT_LE(bursts[i].start, expected + late + 0.0005);
        EXPECT_NEAR(bursts[i].end - bursts[i].start, sounding[i].note.sound, 0.0005);
        EXPECT_NEAR(bursts[i].hz, sounding[i].note.hz, sounding[i].note.hz * 0.01);
    }
    // The wait for the music ends with its sound.
    // The wait and the file are read from clocks of their own: they agree to within one buffer.
    const double soundEnded = bursts.back().end - halfRamp - lead;
    EXPECT_GE(waitEnded, soundEnded - buffer);
    EXPECT_LT(waitEnded, soundEnded + buffer);
}

TEST_F(SdlMachine, KeysTypedDuringAPauseWaitInTheQueueInOrder) {
    ASSERT_TRUE(backend);
    Platform platform = makePlatform(*backend);
    push(textInput("a"));
    push(keyDown(SDLK_RETURN));
    push(textInput("\xC3\xA9"));
    push(keyDown(SDLK_BACKSPACE));
    push(keyDown(SDLK_RETURN, KMOD_LALT));  // the window's key, not the game's
    backend->sleepUntil(backend->now() + 0.03);
    push(textInput("z7"));
    for (unsigned char expected : {'a', '\r', '\xE9', '\b', 'z', '7'}) {
        EXPECT_EQ(backend->takeKey(), std::optional<unsigned char>(expected));
    }
}

// A key held down at a question: the keyboard keeps 15 of its repeats and
// loses the rest, Enter among them, so the next key pressed counts soon after.
TEST_F(SdlMachine, AHeldKeyFillsTheKeyboardBufferAndNoMore) {
    ASSERT_TRUE(backend);
    for (int repeat = 0; repeat < 2000; ++repeat) push(textInput("x"));
    push(keyDown(SDLK_RETURN));
    backend->sleepUntil(backend->now() + 0.03);
    push(textInput("y"));
    std::string taken;
    for (int i = 0; i < 16; ++i) taken += static_cast<char>(*backend->takeKey());
    EXPECT_EQ(taken, std::string(15, 'x') + "y");
}

// An input method's word, or a paste, comes as one text event: all of it
// reaches the game, after a held key has filled the buffer and more.
TEST_F(SdlMachine, TextThatComesAtOnceReachesTheGameWhole) {
    ASSERT_TRUE(backend);
    for (int repeat = 0; repeat < 20; ++repeat) push(textInput("x"));
    const std::string word(30, 'w');  // as much as one event holds
    push(textInput(word.c_str()));
    backend->sleepUntil(backend->now() + 0.03);
    std::string taken;
    for (int i = 0; i < 45; ++i) taken += static_cast<char>(*backend->takeKey());
    EXPECT_EQ(taken, std::string(15, 'x') + word);
}

SDL_Event keyWithoutText(SDL_Scancode code) {
    SDL_Event event = keyDown(SDL_GetKeyFromScancode(code));
    event.key.keysym.scancode = code;
    return event;
}

TEST_F(SdlMachine, KeysWithoutACharacterContinueAtAnyKeyAndBeepAtAChoice) {
    ASSERT_TRUE(backend);
    Platform platform = makePlatform(*backend);
    const SDL_Event keys[] = {keyDown(SDLK_ESCAPE), keyWithoutText(SDL_SCANCODE_F1),
                              keyWithoutText(SDL_SCANCODE_RIGHT)};
    for (const SDL_Event& key : keys) {
        printAt(platform, 22, 1, "                HIT ANY KEY TO CONTINUE !");
        push(key);
        waitForKey(platform);  // returns: the screen goes on
    }
    EXPECT_TRUE(soundingEntries(platform).empty());

    printAtContinued(platform, 10, 1, "      DO YOU WANT TO CREATE A NEW CHAMPION DATA FILE ?  (y/n)");
    for (const SDL_Event& key : keys) push(key);
    push(textInput("y"));
    EXPECT_EQ(askKey(platform, "yn"), 'y');
    const std::vector<ScheduledNote> beeps = soundingEntries(platform);
    ASSERT_EQ(beeps.size(), std::size(keys));
    for (const ScheduledNote& beep : beeps) EXPECT_EQ(beep.note.hz, beepNote().hz);
    EXPECT_EQ(platform.text.row, 10);  // the question is not asked again

    // A line entry passes them over.
    locate(platform, 12, 1);
    for (const SDL_Event& event : {textInput("7"), keys[0], keys[1], keys[2], textInput("5"), keyDown(SDLK_RETURN)})
        push(event);
    EXPECT_EQ(lineEntry(platform, " HOW MANY RACES ? "), "75");
}

TEST_F(SdlMachine, AltEnterTogglesFullScreenAndBack) {
    ASSERT_TRUE(backend);
    Platform platform = makePlatform(*backend);
    auto fullScreen = [] {
        return (SDL_GetWindowFlags(gameWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    ASSERT_FALSE(fullScreen());
    push(keyDown(SDLK_RETURN, KMOD_LALT));
    showAndWait(*backend, platform);
    EXPECT_TRUE(fullScreen());
    push(keyDown(SDLK_RETURN, KMOD_RALT));
    showAndWait(*backend, platform);
    EXPECT_FALSE(fullScreen());
}

// Every pixel of the picture, sampled at its centre in the window, is nearer
// its own colour than the other one (the scaling blends only the edges), and
// the bars beside or above the picture are black.
void expectWindowShows(const ScreenPicture& picture, int windowWidth, int windowHeight) {
    const WindowPixels window = readWindow();
    ASSERT_EQ(window.width, windowWidth);
    ASSERT_EQ(window.height, windowHeight);
    const PixelRect box = letterbox(windowWidth, windowHeight);
    ASSERT_EQ(box.width * 3, box.height * 4);
    const std::uint32_t halfInk = (picture.ink & 0xFFu) / 2;
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int wx = box.x + static_cast<int>((x + 0.5) * box.width / picture.width);
            const int wy = box.y + static_cast<int>((y + 0.5) * box.height / picture.height);
            const bool lit = picture.lit[static_cast<std::size_t>(y * picture.width + x)] != 0;
            if (((window.at(wx, wy) & 0xFFu) > halfInk) != lit) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << picture.width * picture.height << " pixels";
    for (int y = 0; y < windowHeight; y += 7) {
        for (int x = 0; x < windowWidth; x += 7) {
            const bool inBox = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            if (!inBox) {
                ASSERT_EQ(window.at(x, y), 0u) << x << "," << y;
            }
        }
    }
}

TEST_F(SdlMachine, WindowShowsEveryScreenPixelAtFourByThree) {
    ASSERT_TRUE(backend);
    Platform platform = makePlatform(*backend);
    int width = 0, height = 0;
    SDL_GetWindowSize(gameWindow(), &width, &height);
    ASSERT_EQ(width * 3, height * 4);

    auto fill = [&platform] {
        for (int row = 1; row <= textRows; row += 3) {
            locate(platform, row, 1);
            writeText(platform, "HOOFBEAT ! \xDB\xC4\xC4 0123456789 abcdefghijklmnopqrstuvwxyz ---------- $$$$$ ** ");
        }
        for (int x = 0; x < platform.graphics.width; x += 3)
            drawLine(platform.graphics, x, 0, x / 2, platform.graphics.height - 1);
    };
    struct Case {
        char displayType;
        ScreenMode mode;
    };
    for (const Case& c : {Case{'c', ScreenMode::Text}, Case{'h', ScreenMode::Text}, Case{'c', ScreenMode::Graphics},
                          Case{'h', ScreenMode::Graphics}}) {
        SCOPED_TRACE(testing::Message() << c.displayType << " mode " << static_cast<int>(c.mode));
        setDisplayType(platform, c.displayType);
        setScreenMode(platform, c.mode);
        fill();
        for (auto [w, h] : {std::pair{width, height}, std::pair{width + 240, height}, std::pair{width, height + 90}}) {
            SDL_SetWindowSize(gameWindow(), w, h);
            showAndWait(*backend, platform);
            expectWindowShows(pictureOf(screenView(platform)), w, h);
        }
        SDL_SetWindowSize(gameWindow(), width, height);
    }
    // Smaller than the monochrome display's 720 pixels across, a pixel column would be lost.
    SDL_SetWindowSize(gameWindow(), 200, 100);
    SDL_GetWindowSize(gameWindow(), &width, &height);
    EXPECT_EQ(width, SdlWindow::smallestWidth);
    EXPECT_EQ(height, SdlWindow::smallestHeight);
}

TEST_F(SdlMachine, CursorBlinksOnlyWhileALineIsTyped) {
    ASSERT_TRUE(backend);
    Platform platform = makePlatform(*backend);
    locate(platform, 5, 10);
    for (bool typing : {true, false}) {
        platform.lineEntryActive = typing;
        showAndWait(*backend, platform);
        const ScreenPicture picture = pictureOf(screenView(platform));
        const PixelRect box = letterbox(readWindow().width, readWindow().height);
        // The middle of the cursor's cell, at its bottom lines.
        const int x = box.x + (9 * 8 + 4) * box.width / 640;
        const int y = box.y + static_cast<int>((4 * 8 + 6.5) * box.height / 200);
        int litSeen = 0, darkSeen = 0;
        for (int i = 0; i < 16; ++i) {  // about four blinks
            backend->sleepUntil(backend->now() + 0.07);
            (readWindow().at(x, y) == picture.ink ? litSeen : darkSeen)++;
        }
        SCOPED_TRACE(typing);
        EXPECT_EQ(litSeen > 0, typing);
        EXPECT_GT(darkSeen, 0);
    }
}

TEST_F(SdlMachine, PrintedLinesGoToThePrinterFileOfTheGameFolder) {
    ASSERT_TRUE(backend);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    EXPECT_TRUE(backend->printLine("HOOFBEAT"));
    EXPECT_TRUE(backend->formFeed());
    std::filesystem::current_path(before);
    std::ifstream in(dir.path / "printer.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "HOOFBEAT\r\n\f\r\n");
}

TEST_F(SdlMachine, TimeOfDayAndDateAreTheDesktopsLocalOnes) {
    ASSERT_TRUE(backend);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    const double timeOfDay = backend->timeOfDay();
    EXPECT_GE(timeOfDay, 0);
    EXPECT_LT(timeOfDay, 86400);
    const double apart = std::fabs(timeOfDay - expected);
    EXPECT_LT(std::min(apart, 86400 - apart), 2.0);
    EXPECT_TRUE(std::regex_match(backend->date(), std::regex("(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}")))
        << backend->date();
}

TEST(SdlMachineEnd, ClosingTheWindowEndsWithZeroAndAnInterruptOrTerminationWithTheirStatuses) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::ScratchDir dir;
    struct Case {
        std::function<void()> stop;
        int status;
    };
    const Case cases[] = {
        {[] { push(SDL_Event{SDL_QUIT}); }, 0},
        {[] { push(keyDown(SDLK_c, KMOD_LCTRL)); }, 130},
        {[] { push(keyDown(SDLK_c, KMOD_RCTRL)); }, 130},
        {[] { std::raise(SIGINT); }, 130},
        {[] { std::raise(SIGTERM); }, 143},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                std::unique_ptr<SdlBackend> backend = openHeadless(dir.path / "speaker.raw");
                Platform platform = makePlatform(*backend);
                c.stop();
                backend->takeKey();
                std::exit(4);
            },
            ::testing::ExitedWithCode(c.status), "");
    }
}

TEST(SdlMachineEnd, AFailureIsReportedAndEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::ScratchDir dir;
    EXPECT_EXIT(
        {
            std::unique_ptr<SdlBackend> backend = openHeadless(dir.path / "speaker.raw");
            Platform platform = makePlatform(*backend);
            failProgram(platform, "horses.dat", "No space left on device");
        },
        ::testing::ExitedWithCode(1), "hoofbeat: horses.dat: No space left on device");
}

// The program itself, with the given environment and arguments, for at most
// a few seconds: its status (143 when it was still running) and what it wrote.
struct ProgramRun {
    int status = -1;
    std::string out, errors;
};

ProgramRun runGame(const std::string& environment, const std::string& arguments = {}) {
    test::ScratchDir dir;
    const std::filesystem::path out = dir.path / "out.txt", errors = dir.path / "errors.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER " +
                                environment + " timeout --preserve-status 2 '" + std::string(HOOFBEAT_GAME) + "' " +
                                arguments + " </dev/null >'" + out.string() + "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(errors)};
}

TEST(SdlMachineEnd, AGameWithoutAWindowSaysWhyInOneLineAndEndsWithStatusOne) {
    struct Case {
        const char* environment;
        const char* errors;  // a pattern
    };
    const Case cases[] = {
        {"",
         "hoofbeat: cannot open a window: no display to open it on \\(neither DISPLAY nor WAYLAND_DISPLAY is "
         "set\\)\n"},
        // A display named where no X server listens (the game's tests start theirs without TCP).
        {"DISPLAY=127.0.0.1:5999", "hoofbeat: cannot open a window: no display answers at DISPLAY=127.0.0.1:5999\n"},
        {"SDL_VIDEODRIVER=no-such-driver", "hoofbeat: cannot open a window: [^\n]+\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        const ProgramRun run = runGame(c.environment);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(std::regex_match(run.errors, std::regex(c.errors))) << run.errors;
    }
}

TEST(SdlMachineEnd, AGameWithoutSoundSaysWhyInOneLineAndPlaysOn) {
    // The game waits for its first key until it is told to stop after two
    // seconds. A sound card asked for that is not there is named as SDL
    // names it; with none asked for and no sound server or card to be found
    // (an ALSA without devices), the line says so rather than naming the
    // last driver SDL tried.
    test::ScratchDir dir;
    std::ofstream(dir.path / "asound.conf").close();
    const std::string nowhere = "PULSE_SERVER=unix:" + (dir.path / "no-pulse").string() +
                                " PIPEWIRE_REMOTE=" + (dir.path / "no-pipewire").string() +
                                " XDG_RUNTIME_DIR=" + dir.path.string() +
                                " ALSA_CONFIG_PATH=" + (dir.path / "asound.conf").string();
    struct Case {
        std::string environment;
        const char* errors;  // a pattern
    };
    const Case cases[] = {
        {"SDL_AUDIODRIVER=alsa AUDIODEV=hw:99", "hoofbeat: no sound device \\(ALSA: .*\\); the game plays silent\n"},
        {nowhere,
         "hoofbeat: no sound device \\(no sound server is running, and no sound card could be opened\\); "
         "the game plays silent\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        const ProgramRun run = runGame("SDL_VIDEODRIVER=dummy " + c.environment);
        EXPECT_EQ(run.status, 143);
        EXPECT_TRUE(std::regex_match(run.errors, std::regex(c.errors))) << run.errors;
    }
}

TEST(SdlMachineEnd, OptionsAnswerOrAreRefused) {
    struct Case {
        const char* arguments;
        int status;
        const char* out;
        const char* errors;
    };
    const Case cases[] = {
        {"--version", 0, "hoofbeat [0-9]+\\.[0-9]+\\.[0-9]+\nCopyright (.|\n)*GNU GPL version 2 or later(.|\n)*", ""},
        {"--help", 0,
         "usage: hoofbeat \\[--help\\] \\[--version\\] \\[--speak\\] \\[--resume \\[FILE\\] \\| --replay "
         "FILE\\] \\[--print-to NAME\\] \\[--party\\] \\[--party-port N\\] \\[--party-address "
         "A\\]\n(.|\n)*--version(.|\n)*--speak .*F2 .*F3 (.|\n)*--replay(.|\n)*--print-to NAME(.|\n)*--party(.|\n)*",
         ""},
        {"--keys", 2, "", "hoofbeat: unknown option --keys\nusage: hoofbeat (.|\n)*"},
        {"players", 2, "", "hoofbeat: unknown option players\nusage: hoofbeat (.|\n)*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = runGame("", c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(std::regex_match(run.out, std::regex(c.out))) << run.out;
        EXPECT_TRUE(std::regex_match(run.errors, std::regex(c.errors))) << run.errors;
    }
}

}  // namespace
}  // namespace hoofbeat
