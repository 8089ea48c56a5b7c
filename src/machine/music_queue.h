#pragma once
#include <deque>

#include "machine/music_macro.h"

namespace hoofbeat {

inline constexpr int musicQueuePlaces = 32;

// A note placed on the platform clock: it sounds from start for note.sound
// seconds and holds its queue place until start + note.length.
struct ScheduledNote {
    double start = 0;
    MusicNote note;
    double end() const { return start + note.length; }
};

struct MusicQueue {
    std::deque<ScheduledNote> entries;  // in playing order, so ends ascend
};

void dropFinished(MusicQueue& queue, double now);
int entriesLeft(const MusicQueue& queue, double now);
// The earliest time at which at most n entries are left.
double timeWhenAtMost(const MusicQueue& queue, int n, double now);
// Places a note behind the others; the caller has made room first.
ScheduledNote scheduleNote(MusicQueue& queue, const MusicNote& note, double now);

}  // namespace hoofbeat
