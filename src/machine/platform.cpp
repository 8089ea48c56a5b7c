/*
 * Carries the game's screen, sound, keyboard and printer actions to the backend, and reports many
 * of them to the trace and to a listener when one is set. The state lives in the Platform passed
 * to each function. Text cells are kept up to date in graphics modes too, where characters are
 * also drawn as pixels. Notes reach the speaker through one queue timed by the backend's clock,
 * and the screen is shown before a wait for music, a pause or a key. Both ways of ending the
 * program meet in endProgram.
 */
#include "machine/platform.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "machine/trace.h"

namespace hoofbeat {

namespace {

bool onGraphics(const Platform& p) { return p.mode != ScreenMode::Text; }

// Blocks only when all 32 places are taken, and then just until the oldest note ends and 31 are
// left. This holds for background music too, so a long string can still delay its caller.
void queueNote(Platform& p, const MusicNote& note) {
    double now = p.backend.now();
    dropFinished(p.music, now);
    if (entriesLeft(p.music, now) >= musicQueuePlaces) {
        p.backend.show(screenView(p));  // the screen stands while the music waits for room
        p.backend.sleepUntil(timeWhenAtMost(p.music, musicQueuePlaces - 1, now));
        dropFinished(p.music, p.backend.now());
    }
    // The clock is read afresh, since a wait above makes the earlier reading stale.
    p.backend.sound(scheduleNote(p.music, note, p.backend.now()));
}

// With notesLeft 0 this waits for the whole queue, including notes left by earlier background
// strings. When nothing needs waiting for, the screen is not shown.
void waitUntilAtMost(Platform& p, int notesLeft) {
    double now = p.backend.now();
    double until = timeWhenAtMost(p.music, notesLeft, now);
    if (until > now) {
        p.backend.show(screenView(p));
        p.backend.sleepUntil(until);
    }
    dropFinished(p.music, p.backend.now());
}

}  // namespace

// The values follow the order of Platform's members, so a member added there must be matched here.
// Platform keeps a reference to the backend, which must outlive it.
Platform makePlatform(Backend& backend) {
    Platform p{backend, {},        makeGraphicsScreen('c'), ScreenMode::Text, 'c', {}, {}, nullptr, 0, false,
               nullptr, "hoofbeat"};
    clearText(p.text);
    return p;
}

ScreenView screenView(const Platform& p) { return {p.mode, p.displayType, p.text, p.graphics, p.lineEntryActive}; }

void clearScreen(Platform& p) {
    clearText(p.text);
    // Pixels need clearing only in a graphics mode, because setScreenMode makes a new graphics
    // screen on entering one.
    if (onGraphics(p)) clearGraphics(p.graphics);
}

void setScreenMode(Platform& p, ScreenMode mode) {
    // The outgoing picture goes to the backend first, while the old mode and pixels still stand;
    // the lines below replace both.
    if (onGraphics(p)) p.backend.graphicsFrame(p.graphics);
    p.mode = mode;
    if (onGraphics(p)) p.graphics = makeGraphicsScreen(p.displayType);
    clearText(p.text);
    traceEvent(p, "mode", [&] { return std::string(",\"mode\":\"") + modeName(p) + "\""; });
}

// Leaves the current graphics screen alone: the new type shapes the pixels only from the next
// setScreenMode.
void setDisplayType(Platform& p, char displayType) {
    p.displayType = displayType;
    p.backend.displayChosen(displayType);
}

void locate(Platform& p, int row, int column) { moveCursor(p.text, row, column); }

void writeText(Platform& p, std::string_view text) {
    if (p.listener != nullptr && p.lineEntryActive) p.listener->echoed(text);
    if (!onGraphics(p)) {
        putText(p.text, text);
        return;
    }
    for (unsigned char ch : text) {
        // The character goes into the text cells first, which gives the row and column to draw it
        // at.
        auto cell = putCharacter(p.text, ch);
        drawTextCell(p.graphics, cell[0], cell[1], ch);
    }
}

void lineEnd(Platform& p) { endLine(p.text); }

// Row and column count from 1, so row 1, column 1 is cells[0][0]; a 0 would index far outside the
// array. The cursor does not move.
void eraseCell(Platform& p, int row, int column) {
    p.text.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = ' ';
    if (onGraphics(p)) drawTextCell(p.graphics, row, column, ' ');
    if (p.listener != nullptr && p.lineEntryActive) p.listener->erased();
}

// Does not wait for the beep to end, even when music plays in the foreground.
void bell(Platform& p) {
    traceEvent(p, "beep");
    if (p.listener != nullptr) p.listener->beeped();
    queueNote(p, beepNote());
}

void playMusic(Platform& p, std::string_view music) {
    // Parsing comes first and updates musicState, so an "mb" or "mf" in this string already
    // decides whether this call waits at the end.
    std::vector<MusicNote> notes = parseMusic(p.musicState, music);
    traceEvent(p, "play", [&] { return ",\"music\":" + jsonString(music) + notesField(notes); });
    for (const MusicNote& note : notes) queueNote(p, note);
    if (!p.musicState.background) waitUntilAtMost(p, 0);
}

void playTone(Platform& p, double hz, double ticks) {
    traceEvent(p, "tone", [&] {
        char fields[96];
        std::snprintf(fields, sizeof fields, ",\"hz\":%g,\"ticks\":%g", hz, ticks);
        return std::string(fields);
    });
    queueNote(p, toneNote(hz, ticks));
    // A tone has no setting of its own: it waits or not as the last played string left it.
    if (!p.musicState.background) waitUntilAtMost(p, 0);
}

void waitForMusic(Platform& p, int notesLeft) { waitUntilAtMost(p, notesLeft); }

void pauseSeconds(Platform& p, double seconds) {
    // The pause runs from its own start: showing the screen is part of it.
    const double start = p.backend.now();
    traceEvent(p, "pause", [&] {
        char fields[64];
        std::snprintf(fields, sizeof fields, ",\"seconds\":%g", seconds);
        return std::string(fields);
    });
    if (onGraphics(p)) p.backend.graphicsFrame(p.graphics);
    p.backend.show(screenView(p));
    if (p.listener != nullptr) p.listener->paused(screenView(p));
    // Pauses last a whole number of timer ticks: 1 second gives 18 ticks, about 0.989 seconds,
    // while 0.02 seconds rounds to 0 and does not sleep, though the screen is still shown.
    double ticks = std::round(seconds * timerTicksPerSecond);
    if (ticks > 0) p.backend.sleepUntil(start + ticks / timerTicksPerSecond);
}

void beginInput(Platform& p, InputKind kind) {
    traceEvent(p, "input", [&] {
        return std::string(",\"kind\":\"") + (kind == InputKind::Key ? "key" : "line") + "\"" + screenFields(p);
    });
    if (p.listener != nullptr) p.listener->waiting(screenView(p), kind);
}

unsigned char takeKey(Platform& p) {
    p.backend.show(screenView(p));
    std::optional<unsigned char> key = p.backend.takeKey();
    // No key means that input has run out; endProgram does not return, so key holds a value below.
    if (!key) endProgram(p, 3);
    traceEvent(p, "key", [&] { return ",\"key\":" + jsonString(std::string(1, static_cast<char>(*key))); });
    if (p.listener != nullptr) p.listener->keyTaken(screenView(p), *key);
    return *key;
}

bool printerLine(Platform& p, std::string_view text) {
    // Counted before the attempt and shared with form feeds, so a failed operation has its number
    // too: a failure after two good lines is traced as op 3.
    const int op = ++p.printerOperations;
    const bool ok = p.backend.printLine(text);
    if (p.listener != nullptr) p.listener->printed(text, ok);
    if (!ok) {
        traceEvent(p, "printer_fail", [&] { return ",\"op\":" + std::to_string(op); });
        return false;
    }
    traceEvent(p, "printer", [&] { return ",\"text\":" + jsonString(text); });
    return true;
}

bool printerFormFeed(Platform& p) {
    const int op = ++p.printerOperations;
    const bool ok = p.backend.formFeed();
    if (p.listener != nullptr) p.listener->pageEjected(ok);
    if (!ok) {
        traceEvent(p, "printer_fail", [&] { return ",\"op\":" + std::to_string(op); });
        return false;
    }
    traceEvent(p, "formfeed");
    return true;
}

void beginPrintout(Platform& p, std::string_view name) {
    p.backend.printoutBegun(name);
    if (p.listener != nullptr) p.listener->printoutBegun(name);
}

void endPrintout(Platform& p) {
    p.backend.printoutEnded();
    if (p.listener != nullptr) p.listener->printoutEnded();
}

void beginRace(Platform& p, const RaceTrack& track) {
    if (p.listener != nullptr) p.listener->raceBegun(track);
}

void announceCourseStep(Platform& p, int step, std::span<const std::array<double, 3>> lanes, bool inStretch) {
    traceCourseStep(p, step, lanes);
    if (p.listener != nullptr) p.listener->courseStep(p.backend.now(), lanes, inStretch);
}

void announceFinish(Platform& p, const std::array<int, 3>& firstThree, std::string_view photoMessage) {
    if (p.listener != nullptr) p.listener->raceFinished(firstThree, photoMessage);
}

double timeOfDay(Platform& p) { return p.backend.timeOfDay(); }

std::string todaysDate(Platform& p) { return p.backend.date(); }

void announceFileWrite(Platform& p, const std::string& path, std::size_t offset, std::span<const unsigned char> bytes,
                       bool wholeFile) {
    p.backend.fileWriting(path, offset, bytes, wholeFile);
}

// The trace and the listener get the final screen before the exit. The streams are flushed by hand
// because std::exit does not destroy the callers' local objects.
void endProgram(Platform& p, int status) {
    if (onGraphics(p)) p.backend.graphicsFrame(p.graphics);
    traceEvent(p, "end", [&] { return screenFields(p) + ",\"status\":" + std::to_string(status); });
    if (p.listener != nullptr) p.listener->ended(screenView(p));
    if (tracing(p)) p.trace->flush();
    std::cout.flush();
    std::exit(status);
}

void failProgram(Platform& p, std::string_view what, std::string_view reason) {
    // Reads as "hoofbeat: what: reason", and goes to both the error stream and the backend before
    // the program ends with status 1.
    const std::string message = std::string(p.program) + ": " + std::string(what) + ": " + std::string(reason);
    std::cerr << message << '\n';
    p.backend.reportFailure(message);
    endProgram(p, 1);
}

}  // namespace hoofbeat
