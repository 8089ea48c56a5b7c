#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/music_queue.h"

namespace hoofbeat {

struct Platform;

// JSON Lines records of what the game showed, played or printed.
std::string jsonString(std::string_view text);
const char* modeName(const Platform& p);       // "text", "c" or "h"
std::string screenFields(const Platform& p);  // "screen", "cursor", "mode"
void traceEvent(Platform& p, std::string_view ev, const std::string& fields = {});
std::string notesField(const std::vector<MusicNote>& notes);
// One step of the race: each lane's previous, middle and new position.
void traceCourseStep(Platform& p, int step, std::span<const std::array<double, 3>> lanes);

}  // namespace hoofbeat
