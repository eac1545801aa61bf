#pragma once
// The game's sounds: renders the recipes of this folder into the world's clip library (once per library)
// and creates the audio player object with the authored sound list.
#include <filesystem>

class AudioPlayer;
class World;

namespace GameSounds {
// The folder of the recipe and list files.
std::filesystem::path Folder();
// Adds the clips the library does not hold yet. Faults are logged naming the file and recipe.
void LoadClips(World& world, const std::filesystem::path& folder = Folder());
// LoadClips, then an "AudioPlayer" root object with its effects source, its AudioPlayer and the items of
// AudioList.json.
AudioPlayer* Build(World& world, const std::filesystem::path& folder = Folder());
}  // namespace GameSounds
