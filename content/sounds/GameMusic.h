#pragma once
// The game's music on the sound font: reads the scores of sounds/scores and has them rendered in the
// background from the first frame on (or read back from the save folder's music cache). Until a loop is
// ready, and for good when the sound font is missing or a score is bad, the recipe synthesiser's loop of
// the same name plays instead; the log says which and why.
#include <filesystem>
#include <vector>

#include "platform/audio/MusicRenderer.h"

class World;

namespace GameMusic {

struct Options {
    bool render = true;                 // false: the recipe loops only (a headless run that nobody hears)
    std::filesystem::path soundFont;    // empty: the Debian General MIDI font
    std::filesystem::path cacheFolder;  // empty: rendered on every start
};

// The scores in the order they are needed: the hub's first, since it plays at once.
std::vector<MusicJob> ReadScores(const std::filesystem::path& folder);
// Starts the background render; returns at once.
void Start(World& world, const Options& options, const std::filesystem::path& soundsFolder);

}  // namespace GameMusic
