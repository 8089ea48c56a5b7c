#pragma once
#include <string_view>
#include <vector>

namespace hoofbeat {

// One entry of the speaker's music queue: a note, a rest or a tone.
struct MusicNote {
    double hz = 0;      // 0 for a rest
    double sound = 0;   // seconds the speaker sounds (0 for a rest)
    double length = 0;  // seconds in all, the silent part included
};

// Interpreter state that carries over from one played string to the next.
struct MusicState {
    int tempo = 120;  // quarter notes a minute
    int length = 4;   // current note length 1/n
    int octave = 4;
    int articulationEighths = 7;  // 7 normal ("mn"), 8 legato ("ml"), 6 staccato ("ms")
    bool background = false;      // "mb" / "mf"
};

// Equal temperament, A of octave 2 = 440 Hz, semitone 0 = C.
double noteFrequency(int octave, int semitone);

// Reads a music macro string and returns its notes and rests in playing
// order. Unreadable commands and out-of-range numbers are skipped, so any
// text gives finite, non-negative times and leaves the state in range.
std::vector<MusicNote> parseMusic(MusicState& state, std::string_view text);

// About 800 Hz for a quarter second.
MusicNote beepNote();

// A plain speaker tone; 18.2065 timer ticks a second.
MusicNote toneNote(double hz, double ticks);

}  // namespace hoofbeat
