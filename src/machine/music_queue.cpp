/*
 * Places notes on a time line where each starts no earlier than the one before it ends, with the
 * current time supplied by the caller.
 */
#include "machine/music_queue.h"

#include <algorithm>

namespace hoofbeat {

void dropFinished(MusicQueue& queue, double now) {
    while (!queue.entries.empty() && queue.entries.front().end() <= now) queue.entries.pop_front();
}

int entriesLeft(const MusicQueue& queue, double now) {
    return static_cast<int>(std::count_if(queue.entries.begin(), queue.entries.end(),
                                          [now](const ScheduledNote& e) { return e.end() > now; }));
}

double timeWhenAtMost(const MusicQueue& queue, int n, double now) {
    int left = entriesLeft(queue, now);
    if (left <= n) return now;
    // Entries finish in order, so the (left - n)th unfinished one frees the place.
    int finishedBefore = static_cast<int>(queue.entries.size()) - left;
    // With five entries, one of them finished, and n = 1, the index is 1 + 4 - 1 - 1 = 3: once the
    // fourth ends only the fifth is left.
    return queue.entries[static_cast<std::size_t>(finishedBefore + left - n - 1)].end();
}

ScheduledNote scheduleNote(MusicQueue& queue, const MusicNote& note, double now) {
    // After a gap the last end lies in the past, so the note starts now.
    double start = queue.entries.empty() ? now : std::max(now, queue.entries.back().end());
    ScheduledNote placed{start, note};
    queue.entries.push_back(placed);
    return placed;
}

}  // namespace hoofbeat
