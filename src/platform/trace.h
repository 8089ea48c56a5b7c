#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/music_queue.h"

namespace hoofbeat {

struct Platform;

// JSON Lines records of what the game showed, played or printed.
std::string jsonString(std::string_view text);
std::string screenFields(const Platform& p);  // "screen", "cursor", "mode"
void traceEvent(Platform& p, std::string_view ev, const std::string& fields = {});
std::string notesField(const std::vector<MusicNote>& notes);

}  // namespace hoofbeat
