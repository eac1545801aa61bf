/*
 * Fills the world's clip library from the recipe files and builds the object that plays the
 * authored sounds. Build runs LoadClips first and reads AudioList.json second, because the list
 * refers to clips by name and finds only those already in the library. Both steps share one folder
 * path, and an empty path means that nothing is installed. The registration at the end makes this
 * a Data step of the scene build.
 */
#include "content/sounds/GameSounds.h"

#include <fstream>
#include <sstream>
#include <string>

#include "content/SceneBuilders.h"
#include "content/characters/CharacterWorldScale.h"
#include "content/sounds/AudioListFile.h"
#include "core/data/DataController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecipeJson.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ShareFolder.h"
#include "platform/runtime/World.h"
#include "presentation/audio/AudioPlayer.h"

namespace GameSounds {

namespace {
// Read in this order, so a name used in both files keeps the recipe from the first.
constexpr const char* kRecipeFiles[] = {"effects.json", "music.json"};

// An unreadable file costs only its own sounds. Recipe errors are logged, and the recipes that did
// parse are still added.
void LoadRecipeFile(ClipLibrary& library, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("[audio] {}: cannot be read; its sounds are missing", path.string());
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    RecipeSet set = RecipeJson::Parse(text.str(), path.string());
    for (const DataError& error : set.errors)
        Log::Error("[audio] {}", error.Text());
    // A scene built again finds its clips already rendered.
    for (const SoundRecipe& recipe : set.sounds)
        if (!library.Contains(recipe.name)) library.Add(recipe);
    for (const MusicRecipe& recipe : set.music)
        if (!library.Contains(recipe.name)) library.Add(recipe);
}
}  // namespace

// An empty share path is returned as it is: appending to it would give the relative path "sounds",
// which is not empty and would pass the checks in LoadClips and Build.
std::filesystem::path Folder() {
    const std::filesystem::path share = ShareFolder::Find(DataController::kFolderName);
    return share.empty() ? share : share / "sounds";
}

void LoadClips(World& world, const std::filesystem::path& folder) {
    if (folder.empty()) {
        Log::Error(
            "[audio] the sound recipes are not installed (no share/{}/sounds beside the executable); "
            "the game is silent",
            DataController::kFolderName);
        return;
    }
    ClipLibrary& library = AudioSystem::Of(world).clips();
    for (const char* file : kRecipeFiles)
        LoadRecipeFile(library, folder / file);
}

AudioPlayer* Build(World& world, const std::filesystem::path& folder) {
    LoadClips(world, folder);
    GameObject* object = world.CreateGameObject("AudioPlayer");
    auto* effects = object->AddComponent<AudioSource>();
    effects->outputGroup = "SFX";
    auto* player = object->AddComponent<AudioPlayer>();
    // Four metres of full volume around a positioned sound, in the world's centimetres: at 4 units a hit
    // by the hero, ten metres from the camera, would be all but silent.
    player->positionedMinDistance = 4.0f * CharacterWorldScale::kModelScale;
    // Without a folder the player object is still created and returned, just with no list loaded.
    if (!folder.empty())
        player->AudioList = AudioListFile::Load(folder / "AudioList.json", AudioSystem::Of(world).clips());
    return player;
}

}  // namespace GameSounds

namespace {
// Build is called with its default folder, so Folder() is looked up each time the step runs.
const SceneBuilders::Registration soundsStep{
    {"sounds", SceneStep::Data, [](GameSceneParts& parts) { GameSounds::Build(parts.world); }}};
}  // namespace
