#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/music_queue.h"

namespace hoofbeat {

struct Platform;

// JSON Lines records of what the game showed, played or printed.
std::string jsonString(std::string_view text);
const char* modeName(const Platform& p);      // "text", "c" or "h"
std::string screenFields(const Platform& p);  // "screen", "cursor", "mode"

// Whether a trace is written. Without one no trace text is built at all: a
// headless card then spends its time on the game alone.
bool tracing(const Platform& p);
// One line of kind ev, with the other fields that fields() gives
// (",\"key\":value..."); fields is called only when a trace is written.
void traceEvent(Platform& p, std::string_view ev);
void writeTraceLine(Platform& p, std::string_view ev, std::string_view fields);
template <typename Fields>
void traceEvent(Platform& p, std::string_view ev, Fields&& fields) {
    if (tracing(p)) writeTraceLine(p, ev, std::forward<Fields>(fields)());
}

std::string notesField(const std::vector<MusicNote>& notes);
// One step of the race: each lane's previous, middle and new position.
void traceCourseStep(Platform& p, int step, std::span<const std::array<double, 3>> lanes);

}  // namespace hoofbeat
