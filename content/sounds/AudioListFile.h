#pragma once
// The authored sound list: {"items": [{"name", "volume", "MinTimeBetweenCall", "loop", "duck", "clip":
// [clip names]}]}. Missing fields take the item defaults. A fault (bad type, unknown clip) is logged naming
// the file and the item; the item keeps what is good, so one bad entry never silences the rest.
#include <filesystem>
#include <string_view>
#include <vector>

#include "presentation/audio/AudioItem.h"

class ClipLibrary;

namespace AudioListFile {
std::vector<AudioItem> Parse(std::string_view jsonText, std::string_view source, const ClipLibrary& clips);
std::vector<AudioItem> Load(const std::filesystem::path& path, const ClipLibrary& clips);
}  // namespace AudioListFile
