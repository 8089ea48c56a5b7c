/*
 * Checks how parseMusic turns macro text into entries that each hold a pitch, a whole length and a
 * sounding part in seconds, and how beepNote and toneNote make single ones. Settings such as
 * tempo, octave and length live in a MusicState that the caller owns and parseMusic updates, so a
 * test passes a fresh state for isolated text or the same one again to see what carries over.
 * Exact cases come first, then malformed and random input, which is held only to the limits in
 * expectPlayable and expectInRange.
 */
#include "machine/music_macro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace hoofbeat {
namespace {

// Expected pitches are written to four decimals, so the tolerance has to be wider than their
// rounding.
constexpr double hzTolerance = 1e-3;
constexpr double secondsTolerance = 1e-12;

// Starts from the default state on each call, so no setting leaks from one table row into the
// next.
std::vector<MusicNote> parseFresh(std::string_view text) {
    MusicState state;
    return parseMusic(state, text);
}

// Adds whole lengths, silent parts and rests included, which is the time a tune takes rather than
// the time it sounds.
double totalSeconds(const std::vector<MusicNote>& entries) {
    double sum = 0;
    for (const MusicNote& entry : entries) sum += entry.length;
    return sum;
}

// These bounds must hold after any text, since the state is the starting point of the next string.
// The articulation counts eighths of a note that sound: 6, 7 or 8.
void expectInRange(const MusicState& state) {
    EXPECT_GE(state.tempo, 32);
    EXPECT_LE(state.tempo, 255);
    EXPECT_GE(state.length, 1);
    EXPECT_LE(state.length, 64);
    EXPECT_GE(state.octave, 0);
    EXPECT_LE(state.octave, 6);
    EXPECT_GE(state.articulationEighths, 6);
    EXPECT_LE(state.articulationEighths, 8);
}

// An entry must take some time and may not sound longer than it lasts. A pitch of 0 marks a rest,
// which must have no sounding part.
void expectPlayable(const std::vector<MusicNote>& entries) {
    for (const MusicNote& entry : entries) {
        EXPECT_TRUE(std::isfinite(entry.hz));
        EXPECT_TRUE(std::isfinite(entry.length));
        EXPECT_GE(entry.hz, 0.0);
        EXPECT_GT(entry.length, 0.0);
        EXPECT_GE(entry.sound, 0.0);
        EXPECT_LE(entry.sound, entry.length);
        if (entry.hz == 0.0) {
            EXPECT_EQ(entry.sound, 0.0);
        }
    }
}

// A is 440 Hz in octave 2, so two octaves up it is 1760. A quarter at tempo 120 lasts 60 / 120 =
// 0.5 s, of which 7/8, or 0.4375 s, sounds.
TEST(MusicMacroDefaults, QuarterNoteAtTempo120InOctave4Normal) {
    const MusicState state;
    EXPECT_EQ(state.tempo, 120);
    EXPECT_EQ(state.length, 4);
    EXPECT_EQ(state.octave, 4);
    EXPECT_EQ(state.articulationEighths, 7);
    EXPECT_FALSE(state.background);

    const std::vector<MusicNote> entries = parseFresh("a");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NEAR(entries[0].hz, 1760.0, hzTolerance);
    EXPECT_NEAR(entries[0].length, 0.5, secondsTolerance);
    EXPECT_NEAR(entries[0].sound, 0.4375, secondsTolerance);
}

// The second argument counts semitones from C, so A is 9. The C of octave 3 lies three semitones
// above 440 Hz: 440 * 2^(3/12) = 523.2511.
TEST(MusicMacroFrequency, EqualTemperamentFromA440InOctave2) {
    EXPECT_NEAR(noteFrequency(2, 9), 440.0, hzTolerance);
    EXPECT_NEAR(noteFrequency(3, 0), 523.2511, hzTolerance);
    EXPECT_NEAR(noteFrequency(0, 0), 65.4064, hzTolerance);
}

struct PitchCase {
    const char* text;
    double hz;
};

// Note numbers count semitones from 1, the C of octave 0: n34 is 33 semitones up, two octaves and
// 9, so A at 440 Hz. An accidental may cross an octave, as o3c- does to reach the B below. Letters
// work in either case.
TEST(MusicMacroFrequency, LettersAccidentalsAndNoteNumbers) {
    const PitchCase cases[] = {
        {"o2a", 440.0},      {"o3c", 523.2511},  {"o2a+", 466.1638}, {"o2a#", 466.1638}, {"o2b-", 466.1638},
        {"o3c-", 493.8833},  {"o2b+", 523.2511}, {"n34", 440.0},     {"n27", 293.6648},  {"n10", 110.0},
        {"n8", 97.9989},     {"n 8", 97.9989},   {"n1", 65.4064},    {"n84", 7902.1328}, {"O2A", 440.0},
        {"o3>c", 1046.5023}, {"o3<c", 261.6256},
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<MusicNote> entries = parseFresh(c.text);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_NEAR(entries[0].hz, c.hz, hzTolerance);
    }
}

// Also used by the rest test below, where length is the silent time.
struct LengthCase {
    const char* text;
    double length;
};

// A whole note at tempo 120 lasts 240 / 120 = 2 s, so l4 gives 0.5. Each dot adds half of what was
// added before: 0.5, 0.75, 0.875, 0.9375. Blanks may stand before a number or a dot.
TEST(MusicMacroLength, DotsAndLengthNumbersAtTempo120) {
    const LengthCase cases[] = {
        {"l4c", 0.5},   {"l4c.", 0.75}, {"l4c..", 0.875},   {"l4c...", 0.9375}, {"l8g.", 0.375},
        {"c8", 0.25},   {"c8.", 0.375}, {"c#16", 0.125},    {"c .", 0.75},      {"c 8", 0.25},
        {"n34.", 0.75}, {"l1c", 2.0},   {"l64c", 1.0 / 32},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<MusicNote> entries = parseFresh(c.text);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_NEAR(entries[0].length, c.length, secondsTolerance);
        EXPECT_NEAR(entries[0].sound, c.length * 7 / 8, secondsTolerance);
    }
}

// The 8 belongs to that one note; the next note without a number is a half note again.
TEST(MusicMacroLength, LengthAfterANoteDoesNotChangeTheCurrentLength) {
    MusicState state;
    parseMusic(state, "l2 c8");
    EXPECT_EQ(state.length, 2);
}

// Note number 0 is a rest of the current length, while p may bring its own number and dots: p4.
// lasts 0.5 + 0.25 = 0.75 s.
TEST(MusicMacroRest, RestsAreSilentForTheirWholeLength) {
    const LengthCase cases[] = {
        {"n0", 0.5}, {"l8n0", 0.25}, {"p", 0.5}, {"p2", 1.0}, {"p4.", 0.75}, {"l16 p", 0.125},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<MusicNote> entries = parseFresh(c.text);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].hz, 0.0);
        EXPECT_EQ(entries[0].sound, 0.0);
        EXPECT_NEAR(entries[0].length, c.length, secondsTolerance);
    }
}

// The l16 after the pause must not be read as the pause's own length: it rests 2 / 8 = 0.25 s, and
// only the B flat, semitone 10, gets 2 / 16.
TEST(MusicMacroRest, BarePauseRestsForTheCurrentLength) {
    const std::vector<MusicNote> entries = parseFresh("l8p l16b-");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].hz, 0.0);
    EXPECT_NEAR(entries[0].length, 0.25, secondsTolerance);
    EXPECT_NEAR(entries[1].hz, noteFrequency(4, 10), hzTolerance);
    EXPECT_NEAR(entries[1].length, 0.125, secondsTolerance);
}

// When two modes precede a note the later one counts, so "ms mn c" sounds for 7/8 again.
TEST(MusicMacroArticulation, ModesSetTheSoundingShare) {
    struct ModeCase {
        const char* text;
        double soundShare;
    };
    const ModeCase cases[] = {{"mn c", 7.0 / 8}, {"ml c", 1.0}, {"ms c", 6.0 / 8}, {"ms mn c", 7.0 / 8}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<MusicNote> entries = parseFresh(c.text);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_NEAR(entries[0].sound, 0.5 * c.soundShare, secondsTolerance);
    }
}

// One state runs through the three calls, so each check sees a real change. The mode letter may be
// upper case or stand after a blank.
TEST(MusicMacroArticulation, BackgroundModeOnAndOff) {
    MusicState state;
    parseMusic(state, "mb");
    EXPECT_TRUE(state.background);
    parseMusic(state, "MF");
    EXPECT_FALSE(state.background);
    parseMusic(state, "m b");
    EXPECT_TRUE(state.background);
}

// A string of settings alone gives no entries but still counts for the next: at tempo 240 an
// eighth lasts 240 / 240 / 8 = 0.125 s, and 6/8 of it sounds.
TEST(MusicMacroCarryOver, StateOfOneStringHoldsForTheNext) {
    MusicState state;
    EXPECT_TRUE(parseMusic(state, "mb t240 l8 ms o3").empty());
    const std::vector<MusicNote> entries = parseMusic(state, "c");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NEAR(entries[0].hz, noteFrequency(3, 0), hzTolerance);
    EXPECT_NEAR(entries[0].length, 0.125, secondsTolerance);
    EXPECT_NEAR(entries[0].sound, 0.125 * 6 / 8, secondsTolerance);
    EXPECT_TRUE(state.background);
}

// The octave of the last o command stays, not the first one: g is semitone 7 of octave 3.
TEST(MusicMacroCarryOver, NoteWithoutOctaveUsesTheOctaveLeftBefore) {
    MusicState state;
    parseMusic(state, "o2 c o3 e");
    const std::vector<MusicNote> entries = parseMusic(state, "g");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NEAR(entries[0].hz, noteFrequency(3, 7), hzTolerance);
    EXPECT_EQ(state.octave, 3);
}

// A whole note at tempo 160 lasts 1.5 s, so the quarters take 0.375 s and the eighths 0.1875 s.
// Entries 5 and 6 are the pauses p4 and p8, whose numbers leave the current length alone.
TEST(MusicMacroGameStrings, StartUpJingle) {
    MusicState state;
    const std::vector<MusicNote> entries = parseMusic(state, "mb t160 o3l4cl8el4gl8el2g p4p8l4o4c");
    ASSERT_EQ(entries.size(), 8u);
    const double lengths[] = {0.375, 0.1875, 0.375, 0.1875, 0.75, 0.375, 0.1875, 0.375};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(entries[i].length, lengths[i], secondsTolerance);
    }
    EXPECT_NEAR(entries[0].hz, 523.2511, hzTolerance);
    EXPECT_EQ(entries[5].hz, 0.0);
    EXPECT_EQ(entries[6].hz, 0.0);
    EXPECT_NEAR(entries[7].hz, 1046.5023, hzTolerance);
    EXPECT_TRUE(state.background);
    EXPECT_EQ(state.tempo, 160);
    EXPECT_EQ(state.octave, 4);
    EXPECT_EQ(state.length, 4);
}

// Notes and rests count, settings do not. The b of "mb" is a mode and not a note, and the minus in
// "b-" belongs to its note, so misreading either would change the count.
TEST(MusicMacroGameStrings, EntryCountsOfFixedTunes) {
    struct CountCase {
        const char* text;
        std::size_t entries;
    };
    const CountCase cases[] = {
        {" t240l20n34n0n10n0", 4},
        {" t240l20n27n0n 8n0", 4},
        {"mbmnl8t170o3b-o4e-gb-l16b-b-l8b-gl16ggl8ge-ge-o3l2b-p2", 16},
        {"l8b-o4e-gb-l16b-b-l8b-go3b-b-b-b-b-o4l2e-p2", 15},
        {"mb t130 l8 o3 ggeg agl4e l8e l4d. l8e l4d. l8ggeg agl4e", 18},
        {"l8d l16dd l8d l16dd l8d l16dd l8dd l8ddef+ l2g", 16},
        {"mb o3  t55 l4el8g.l16gl8cdecl8dl16d.l32dl8dl16ed cl32cd l16ec l4d", 19},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFresh(c.text).size(), c.entries);
    }
}

// At tempo 240 a whole note lasts 1 s, so each twentieth takes 0.05 s and the four entries 0.2 s.
// The blank in "n 8" must not split the number from its letter.
TEST(MusicMacroGameStrings, HoofClicksAlternateNoteAndRest) {
    const std::vector<MusicNote> entries = parseFresh(" t240l20n27n0n 8n0");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_NEAR(entries[0].hz, 293.6648, hzTolerance);
    EXPECT_EQ(entries[1].hz, 0.0);
    EXPECT_NEAR(entries[2].hz, 97.9989, hzTolerance);
    EXPECT_EQ(entries[3].hz, 0.0);
    EXPECT_NEAR(totalSeconds(entries), 4 * 0.05, secondsTolerance);
}

// The first eight entries, up to the second c, add up to one whole note (1/4 + 3/16 + 1/16 + 4/8
// with the dot counted) and the rest to another. The total is summed from 19 rounded lengths, so
// its tolerance is wider.
TEST(MusicMacroGameStrings, WinnersCircleFirstHalfFillsTwoWholeNotes) {
    const std::vector<MusicNote> entries =
        parseFresh("mb o3  t55 l4el8g.l16gl8cdecl8dl16d.l32dl8dl16ed cl32cd l16ec l4d");
    EXPECT_NEAR(totalSeconds(entries), 2 * 240.0 / 55, 1e-9);
}

// A bad number leaves the earlier setting in place instead of being clamped: t256 after t200 keeps
// 200, not 255. Octave steps stop at 0 and 6. A sign is no part of a number, but blanks between
// digits are passed over, so "T 1 5 0" is 150.
TEST(MusicMacroMalformed, OutOfRangeNumbersAreIgnored) {
    struct IgnoreCase {
        const char* text;
        int tempo;
        int length;
        int octave;
    };
    const IgnoreCase cases[] = {
        {"t200 t31", 200, 4, 4}, {"t200 t256", 200, 4, 4}, {"t99999999999999999999", 120, 4, 4},
        {"l8 l0", 120, 8, 4},    {"l8 l65", 120, 8, 4},    {"o2 o7", 120, 4, 2},
        {"o0 <<", 120, 4, 0},    {"o6 >>", 120, 4, 6},     {"t l o", 120, 4, 4},
        {"t-5 l+3", 120, 4, 4},  {"T 1 5 0", 150, 4, 4},
    };
    for (const IgnoreCase& c : cases) {
        SCOPED_TRACE(c.text);
        MusicState state;
        EXPECT_TRUE(parseMusic(state, c.text).empty());
        EXPECT_EQ(state.tempo, c.tempo);
        EXPECT_EQ(state.length, c.length);
        EXPECT_EQ(state.octave, c.octave);
    }
}

// A note number past 84, or none at all, gives no entry, because there is no pitch to fall back
// on.
TEST(MusicMacroMalformed, BadNumbersOfNotesAndRests) {
    EXPECT_TRUE(parseFresh("n85").empty());
    EXPECT_TRUE(parseFresh("n").empty());
    EXPECT_TRUE(parseFresh("n99999999999").empty());
    // A length that cannot be read leaves the note or rest at the current length.
    for (const char* text : {"p0", "p65", "c0", "c999999999999"}) {
        SCOPED_TRACE(text);
        const std::vector<MusicNote> entries = parseFresh(text);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_NEAR(entries[0].length, 0.5, secondsTolerance);
    }
}

TEST(MusicMacroMalformed, UnreadableTextNeverBreaksTheInterpreter) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
    // The zero byte is pushed on separately, since a string built from a plain literal would end
    // at it.
    std::string nulInside = "c";
    nulInside.push_back('\0');
    nulInside += "d";
    const std::string texts[] = {
        "",
        "   ",
        "xyz!?",
        "m",
        "mz",
        "+-#.",
        "c+-#",
        "99999999999999999999999999",
        "l64 t255 c64" + std::string(10000, '.'),
        "p" + std::string(5000, '9'),
        std::string(1000, '<') + "c" + std::string(1000, '>') + "c",
        everyByte,
        everyByte + everyByte,
        nulInside,
    };
    for (const std::string& text : texts) {
        // Long texts are cut to 40 characters and unprintable bytes escaped, to keep a failure
        // message readable.
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 40)));
        MusicState state;
        expectPlayable(parseMusic(state, text));
        expectInRange(state);
    }
    MusicState state;
    // Two entries show that the zero byte is skipped and does not end the text.
    EXPECT_EQ(parseMusic(state, nulInside).size(), 2u);
    const std::vector<MusicNote> dotted = parseMusic(state, "l64 t255 c64" + std::string(10000, '.'));
    ASSERT_EQ(dotted.size(), 1u);
    // Ever smaller dots approach twice the plain length, 2 * 240 / 255 / 64 or about 0.0294 s. The
    // upper bound is inclusive because rounding can reach the limit itself.
    EXPECT_GT(dotted[0].length, 1.99 * 240.0 / 255 / 64);
    EXPECT_LE(dotted[0].length, 2 * 240.0 / 255 / 64);
}

TEST(MusicMacroMalformed, RandomBytesGivePlayableEntries) {
    // The fixed seed lets a failing round be repeated.
    std::mt19937 generator(20240611u);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string alphabet = "abcdefgnoptlm<>+-#. 0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // The state is kept over all rounds, so each text also starts from whatever settings the
    // earlier ones left.
    MusicState state;
    for (int round = 0; round < 500; ++round) {
        std::string text;
        for (int i = 0; i < 64; ++i)
            text.push_back(round % 2 == 0 ? static_cast<char>(byte(generator)) : alphabet[pick(generator)]);
        expectPlayable(parseMusic(state, text));
        expectInRange(state);
    }
}

// A state filled in by the caller is moved to the nearest limit, unlike a bad number in the text,
// which is ignored. Tempo and length divide in the time of a note, so a zero in either would leave
// no finite length.
TEST(MusicMacroMalformed, StateOutOfRangeIsClampedBeforeUse) {
    MusicState state;
    state.tempo = 0;
    state.length = 0;
    state.octave = 99;
    state.articulationEighths = 100;
    const std::vector<MusicNote> entries = parseMusic(state, "c");
    expectPlayable(entries);
    expectInRange(state);
    EXPECT_EQ(state.tempo, 32);
    EXPECT_EQ(state.length, 1);
    EXPECT_EQ(state.octave, 6);
    EXPECT_EQ(state.articulationEighths, 8);
}

TEST(MusicMacroTones, BeepAndPlainTones) {
    const MusicNote beep = beepNote();
    EXPECT_NEAR(beep.hz, 800.0, 1.0);
    EXPECT_NEAR(beep.sound, 0.25, secondsTolerance);
    EXPECT_NEAR(beep.length, 0.25, secondsTolerance);

    // The second argument is in ticks, 18.2065 to the second, so 5 ticks last about 0.275 s. A
    // tone sounds for its whole length, without the gap of a normal macro note.
    const MusicNote start = toneNote(440.0, 5.0);
    EXPECT_EQ(start.hz, 440.0);
    EXPECT_NEAR(start.length, 5.0 / 18.2065, secondsTolerance);
    EXPECT_EQ(start.sound, start.length);

    // Parts of a tick count: a quarter tick is about 0.014 s and is not rounded to zero.
    const MusicNote click = toneNote(110.0, 0.25);
    EXPECT_NEAR(click.length, 0.25 / 18.2065, secondsTolerance);
}

// Bad pitches and durations must still give finite entries. The length may be zero here, which
// expectPlayable would reject, so the checks are written out.
TEST(MusicMacroTones, UnplayableTonesGiveSaneEntries) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct ToneCase {
        double hz;
        double ticks;
    };
    const ToneCase cases[] = {{440, -3}, {440, nan}, {440, inf}, {-50, 2}, {nan, 2}, {inf, 2}, {0, 2}};
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, " << c.ticks << " ticks");
        const MusicNote tone = toneNote(c.hz, c.ticks);
        EXPECT_TRUE(std::isfinite(tone.hz));
        EXPECT_TRUE(std::isfinite(tone.length));
        EXPECT_GE(tone.hz, 0.0);
        EXPECT_GE(tone.length, 0.0);
        EXPECT_GE(tone.sound, 0.0);
        EXPECT_LE(tone.sound, tone.length);
        if (tone.hz == 0.0) {
            EXPECT_EQ(tone.sound, 0.0);
        }
    }
    // A bad pitch silences the tone but keeps its time, 2 ticks or about 0.11 s, so whatever
    // follows is not moved forward.
    EXPECT_NEAR(toneNote(-50, 2).length, 2 / 18.2065, secondsTolerance);
}

}  // namespace
}  // namespace hoofbeat
