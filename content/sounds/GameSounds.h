#pragma once
// The game's sounds: renders the recipes of this folder into the world's clip library (once per library)
// and creates the audio player object with the authored sound list.
#include <filesystem>

class AudioPlayer;
class World;

namespace GameSounds {
// The installed copy of this folder's recipe and list files: "sounds" in the game's share folder beside the
// executable; empty when there is none (the game then runs silent, logged).
std::filesystem::path Folder();
// Adds the clips the library does not hold yet. Faults are logged naming the file and recipe.
void LoadClips(World& world, const std::filesystem::path& folder = Folder());
// LoadClips, then an "AudioPlayer" root object with its effects source, its AudioPlayer and the items of
// AudioList.json.
AudioPlayer* Build(World& world, const std::filesystem::path& folder = Folder());
}  // namespace GameSounds
