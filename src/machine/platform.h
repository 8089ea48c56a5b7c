#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "machine/backend.h"
#include "machine/graphics_screen.h"
#include "machine/listener.h"
#include "machine/music_macro.h"
#include "machine/music_queue.h"
#include "machine/text_screen.h"

namespace hoofbeat {

inline constexpr double timerTicksPerSecond = 18.2065;

// The portable machine model the game runs on: screens, speaker queue,
// keyboard and printer, over one backend.
struct Platform {
    Backend& backend;
    TextScreen text;
    GraphicsScreen graphics;
    ScreenMode mode = ScreenMode::Text;
    char displayType = 'c';  // the adapter fitted: 'c' colour, 'h' monochrome
    MusicQueue music;
    MusicState musicState;
    std::ostream* trace = nullptr;          // JSON Lines trace, when running headless
    int printerOperations = 0;              // lines and form feeds sent, for the trace
    bool lineEntryActive = false;           // the cursor shows while a line is typed
    PlatformListener* listener = nullptr;   // a transcript, when a front end keeps one
    std::string_view program = "hoofbeat";  // the program's name, which begins its messages
};

Platform makePlatform(Backend& backend);
ScreenView screenView(const Platform& p);

// Screen.
void clearScreen(Platform& p);
// Each switch clears the screen; the graphics screen is the fitted adapter's.
void setScreenMode(Platform& p, ScreenMode mode);
// The adapter the players said is fitted ('c' or 'h'); a window draws its text cells.
void setDisplayType(Platform& p, char displayType);
void locate(Platform& p, int row, int column);
void writeText(Platform& p, std::string_view text);
void lineEnd(Platform& p);
void eraseCell(Platform& p, int row, int column);
void bell(Platform& p);

// Sound and time.
void playMusic(Platform& p, std::string_view music);
void playTone(Platform& p, double hz, double ticks);
void waitForMusic(Platform& p, int notesLeft);
void pauseSeconds(Platform& p, double seconds);

// Keyboard: announce what the game waits for, then take keys.
void beginInput(Platform& p, InputKind kind);
unsigned char takeKey(Platform& p);

// Printer: false when the operation failed.
bool printerLine(Platform& p, std::string_view text);
bool printerFormFeed(Platform& p);
// Names the printout whose lines follow, and ends it when it is done or
// given up, for the backend's pages and a transcript.
void beginPrintout(Platform& p, std::string_view name);
void endPrintout(Platform& p);

// The race, for a transcript's race call (the course steps also go to the trace).
void beginRace(Platform& p, const RaceTrack& track);
void announceCourseStep(Platform& p, int step, std::span<const std::array<double, 3>> lanes, bool inStretch);
void announceFinish(Platform& p, const std::array<int, 3>& firstThree, std::string_view photoMessage);

double timeOfDay(Platform& p);
std::string todaysDate(Platform& p);

// Files: said just before a data file is written, bytes at offset or the whole file.
void announceFileWrite(Platform& p, const std::string& path, std::size_t offset, std::span<const unsigned char> bytes,
                       bool wholeFile);

// Ends the program: the trace's last line, then the exit status.
[[noreturn]] void endProgram(Platform& p, int status);
// A file or device failure the game does not trap, reported under the
// program's name.
[[noreturn]] void failProgram(Platform& p, std::string_view what, std::string_view reason);

}  // namespace hoofbeat
