#pragma once
// The page that holds the game (web/page.js): what it shows and plays, and
// what it tells the game. Every call here goes to the page's JavaScript.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/picture/screen_picture.h"

namespace hoofbeat::page {

// The page's test settings: a fixed time of day (negative: none), a fixed
// date (empty: none) and how many times faster than real time the clock runs.
double fixedTimeOfDay();
std::string fixedDate();
double clockSpeed();

// Seconds on the audio context's clock; negative while it is not running.
double audioTime();
double sampleRate();

void show(const ScreenPicture& picture, const std::string& textCells, bool graphics);
// A square-wave note between two times of the audio context's clock.
void note(double start, double end, double hz);
// Waits for the next key typed on the page: its text in UTF-8, "\r" for
// Enter, "\b" for Backspace. The page is told what the game holds of the
// line being typed, what each key of the question means: a line a key,
// its letter and then its meaning ("ccolour"), and the question in full,
// with the answer so far, for the page's voice to say again.
std::string nextKey(std::string_view typedLine, std::string_view choices, std::string_view question);
// Gives the browser one turn and comes back at once: no timer, so none of
// the lateness that the browser gives a timer.
void yieldTurn();
// One of the game's waits ended: how long it asked for, how late it woke.
void waited(double asked, double late);
void failure(std::string_view message);
// A printout of this name was kept at path, for the page to offer as pages,
// or could not be, for the reason given (path empty).
void printoutKept(std::string_view name, std::string_view path, std::string_view problem);
// More of the screen-reader transcript, for the page's live region: whole
// lines, or the start of one (a question waiting for its typed answer).
void transcript(std::string_view text);

}  // namespace hoofbeat::page
