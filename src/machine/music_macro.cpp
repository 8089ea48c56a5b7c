/*
 * Turns a music string into timed notes and rests in one pass from left to right. parseMusic
 * brings the caller's state into range, then takes one command letter at a time; the readers
 * consume the arguments behind it and either yield an entry or change the state that later
 * commands and later strings use. No input is an error: a missing or out-of-range number falls
 * back to the current setting or drops its command. Times come from tempo, length and dots,
 * pitches from the distance to A of octave 2.
 */
#include "machine/music_macro.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

namespace hoofbeat {
namespace {

constexpr double concertAHz = 440.0;
constexpr int concertAOctave = 2;
constexpr int concertASemitone = 9;
constexpr int semitonesPerOctave = 12;

constexpr double timerTicksPerSecond = 18.2065;
constexpr double beepHz = 800.0;
constexpr double beepSeconds = 0.25;

// A whole note is four quarter notes: its seconds are this over the tempo.
constexpr double secondsPerMinuteTimesFour = 240.0;
constexpr double eighthsPerNote = 8.0;

constexpr int minOctave = 0;
constexpr int maxOctave = 6;
constexpr int minLength = 1;
constexpr int maxLength = 64;
constexpr int minTempo = 32;
constexpr int maxTempo = 255;
// Seven octaves of twelve notes: 84 is B of octave 6.
constexpr int maxNoteNumber = 84;
constexpr int staccatoEighths = 6;
constexpr int normalEighths = 7;
constexpr int legatoEighths = 8;

// Long digit runs stop growing here: far above every range, far below overflow.
constexpr int numberCeiling = 1'000'000;

// Semitones above C of the letters a to g.
constexpr std::array<int, 7> letterSemitones = {9, 11, 0, 2, 4, 5, 7};

// The position only moves forward, so reading always comes to an end.
struct Cursor {
    std::string_view text;
    std::size_t pos = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char toLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Blanks count nowhere, so every read first steps over them.
bool atEnd(Cursor& cursor) {
    while (cursor.pos < cursor.text.size() && isBlank(cursor.text[cursor.pos])) ++cursor.pos;
    // When this returns false the cursor stands on a character that is not blank, so callers may
    // index the text directly.
    return cursor.pos >= cursor.text.size();
}

bool nextIsDigit(Cursor& cursor) { return !atEnd(cursor) && isDigit(cursor.text[cursor.pos]); }

bool accept(Cursor& cursor, char lower) {
    // On a mismatch the character stays unread for the next reader; only blanks have been passed.
    if (atEnd(cursor) || toLower(cursor.text[cursor.pos]) != lower) return false;
    ++cursor.pos;
    return true;
}

// Consumes any digits; a number outside [low, high] counts as no number.
std::optional<int> readNumberWithin(Cursor& cursor, int low, int high) {
    if (!nextIsDigit(cursor)) return std::nullopt;
    int value = 0;
    // Blanks are skipped between digits too, so "1 6" reads as 16.
    while (nextIsDigit(cursor)) {
        value = std::min(value * 10 + (cursor.text[cursor.pos] - '0'), numberCeiling);
        ++cursor.pos;
    }
    // The digits are already consumed here, so a rejected number is not read again as something
    // else.
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Each dot adds half of what the previous one added, so no run of dots
// more than doubles a length.
double readDots(Cursor& cursor) {
    // One dot gives 1.5, two give 1.75.
    double factor = 1.0;
    double addition = 0.5;
    while (accept(cursor, '.')) {
        factor += addition;
        addition /= 2.0;
    }
    return factor;
}

double entrySeconds(const MusicState& state, int divisor, double dots) {
    // At tempo 120 a quarter note lasts 240 / 120 / 4 = 0.5 seconds, or 0.75 with one dot. The
    // divisor is at least 1 and the tempo has been clamped, so neither division is by zero.
    return secondsPerMinuteTimesFour / state.tempo / divisor * dots;
}

MusicNote soundedNote(const MusicState& state, double hz, double seconds) {
    // With 7 eighths a 0.5-second note sounds for 0.4375 seconds and is silent for the remainder.
    return {hz, seconds * state.articulationEighths / eighthsPerNote, seconds};
}

MusicNote rest(double seconds) { return {0.0, 0.0, seconds}; }

// A state set from outside may hold anything; the commands only keep it in range.
MusicState clampedState(MusicState state) {
    // Besides keeping the tempo off zero, the limits hold the articulation at 8 eighths or less,
    // so a note does not sound longer than its length.
    state.tempo = std::clamp(state.tempo, minTempo, maxTempo);
    state.length = std::clamp(state.length, minLength, maxLength);
    state.octave = std::clamp(state.octave, minOctave, maxOctave);
    state.articulationEighths = std::clamp(state.articulationEighths, staccatoEighths, legatoEighths);
    return state;
}

int readAccidental(Cursor& cursor) {
    // The result may leave the octave: "c-" gives semitone -1 and "b+" gives 12. noteFrequency
    // accepts both and lands in the neighbouring octave.
    if (accept(cursor, '+') || accept(cursor, '#')) return 1;
    if (accept(cursor, '-')) return -1;
    return 0;
}

MusicNote readLetterNote(MusicState& state, Cursor& cursor, char letter) {
    const int semitone = letterSemitones[static_cast<std::size_t>(letter - 'a')] + readAccidental(cursor);
    // A number here holds for this note alone and leaves state.length as it was. Accidental,
    // number and dots are read in separate statements because each read moves the cursor.
    const int divisor = readNumberWithin(cursor, minLength, maxLength).value_or(state.length);
    const double seconds = entrySeconds(state, divisor, readDots(cursor));
    return soundedNote(state, noteFrequency(state.octave, semitone), seconds);
}

std::optional<MusicNote> readNumberedNote(MusicState& state, Cursor& cursor) {
    const std::optional<int> number = readNumberWithin(cursor, 0, maxNoteNumber);
    // Without a usable number there is no entry at all, not even a rest.
    if (!number) return std::nullopt;
    // The number has named the pitch, so the length can only be the current one.
    const double seconds = entrySeconds(state, state.length, readDots(cursor));
    if (*number == 0) return rest(seconds);
    // Numbers count from C of octave 0 and ignore the current octave: 34 gives index 33, octave 2
    // and semitone 9, which is 440 Hz.
    const int index = *number - 1;
    return soundedNote(state, noteFrequency(index / semitonesPerOctave, index % semitonesPerOctave), seconds);
}

MusicNote readPause(MusicState& state, Cursor& cursor) {
    const int divisor = readNumberWithin(cursor, minLength, maxLength).value_or(state.length);
    return rest(entrySeconds(state, divisor, readDots(cursor)));
}

// "m" takes one mode letter; an "m" without one is dropped alone.
void readMode(MusicState& state, Cursor& cursor) {
    // A letter that is no mode stays unread, so "mc" drops the "m" and then plays the note c.
    if (accept(cursor, 'b'))
        state.background = true;
    else if (accept(cursor, 'f'))
        state.background = false;
    else if (accept(cursor, 'n'))
        state.articulationEighths = normalEighths;
    else if (accept(cursor, 'l'))
        state.articulationEighths = legatoEighths;
    else if (accept(cursor, 's'))
        state.articulationEighths = staccatoEighths;
}

void setFrom(Cursor& cursor, int& field, int low, int high) {
    if (const std::optional<int> value = readNumberWithin(cursor, low, high)) field = *value;
}

}  // namespace

double noteFrequency(int octave, int semitone) {
    // Subtracted as doubles, so extreme arguments do not overflow an int. Octave 4, semitone 0 is
    // 24 - 9 = 15 steps above A, about 1046.5 Hz.
    const double stepsFromA = semitonesPerOctave * (static_cast<double>(octave) - concertAOctave) +
                              (static_cast<double>(semitone) - concertASemitone);
    return concertAHz * std::exp2(stepsFromA / semitonesPerOctave);
}

std::vector<MusicNote> parseMusic(MusicState& state, std::string_view text) {
    state = clampedState(state);
    std::vector<MusicNote> entries;
    Cursor cursor{text};
    while (!atEnd(cursor)) {
        const char command = toLower(cursor.text[cursor.pos]);
        // Stepping past the command before it is examined lets an unknown byte be skipped without
        // stalling the loop.
        ++cursor.pos;
        if (command >= 'a' && command <= 'g') {
            entries.push_back(readLetterNote(state, cursor, command));
        } else if (command == 'n') {
            if (const std::optional<MusicNote> note = readNumberedNote(state, cursor)) entries.push_back(*note);
        } else if (command == 'p') {
            entries.push_back(readPause(state, cursor));
        } else if (command == 'o') {
            setFrom(cursor, state.octave, minOctave, maxOctave);
        } else if (command == 'l') {
            setFrom(cursor, state.length, minLength, maxLength);
        } else if (command == 't') {
            setFrom(cursor, state.tempo, minTempo, maxTempo);
        } else if (command == '<') {
            state.octave = std::max(state.octave - 1, minOctave);
        } else if (command == '>') {
            state.octave = std::min(state.octave + 1, maxOctave);
        } else if (command == 'm') {
            readMode(state, cursor);
        }
        // Any other byte cannot be read as a command and is passed over.
    }
    return entries;
}

MusicNote beepNote() { return {beepHz, beepSeconds, beepSeconds}; }

MusicNote toneNote(double hz, double ticks) {
    // Negative, infinite or NaN ticks become a length of zero.
    const double seconds = (std::isfinite(ticks) && ticks > 0.0) ? ticks / timerTicksPerSecond : 0.0;
    // A pitch that cannot sound still takes up its time, as silence.
    if (!std::isfinite(hz) || hz <= 0.0) return rest(seconds);
    return {hz, seconds, seconds};
}

}  // namespace hoofbeat
