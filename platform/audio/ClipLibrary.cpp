/*
 * Stores shared clips in a map keyed by name. Recipes are rendered at the library's rate and pass
 * through the same Add as ready-made clips, so the first holder of a name wins unless Replace is
 * used. LoadFile reads text and hands it to LoadRecipes, which gathers faults while still adding
 * the good recipes.
 */
#include "platform/audio/ClipLibrary.h"

#include <cassert>

#include "platform/audio/RecipeJson.h"
#include "platform/json/JsonDocument.h"
#include "platform/runtime/Log.h"

ClipLibrary::ClipLibrary(int sampleRate) : rate(sampleRate) {
    assert(sampleRate >= 8000 && sampleRate <= 192000);
}

bool ClipLibrary::Add(ClipRef clip) {
    if (!clip) return false;
    if (Contains(clip->name())) {
        Log::Error("[audio] clip \"{}\" is defined twice; the first is kept", clip->name());
        return false;
    }
    clips.emplace(clip->name(), std::move(clip));
    return true;
}

void ClipLibrary::Replace(ClipRef clip) {
    if (!clip) return;
    const std::string name = clip->name();
    clips.insert_or_assign(name, std::move(clip));
    // Moves on even when the name was new, so holders may look up clips that did not change.
    ++replaced;
}

bool ClipLibrary::Add(const SoundRecipe& recipe) {
    // A null clip from Render is refused by the ClipRef overload, which returns false.
    return Add(Synthesizer::Render(recipe, rate));
}

bool ClipLibrary::Add(const MusicRecipe& recipe) {
    return Add(Synthesizer::Render(recipe, rate));
}

RecipeLoadResult ClipLibrary::LoadRecipes(std::string_view jsonText, std::string_view source) {
    RecipeSet set = RecipeJson::Parse(jsonText, source);
    RecipeLoadResult result;
    result.errors = std::move(set.errors);
    auto add = [&](const auto& recipe) {
        // Checking before Add avoids rendering a clip that would be refused, and puts the clash in
        // the result's errors.
        if (Contains(recipe.name)) {
            result.errors.emplace_back(std::string(source), recipe.name, "name",
                                       "a clip of this name already exists; it is kept");
        } else if (Add(recipe)) {
            ++result.added;
        }
    };
    // Sounds go first, so a sound wins over a music recipe of the same name in one file.
    for (const SoundRecipe& r : set.sounds)
        add(r);
    for (const MusicRecipe& r : set.music)
        add(r);
    for (const DataError& e : result.errors)
        Log::Error("[audio] {}", e.Text());
    return result;
}

RecipeLoadResult ClipLibrary::LoadFile(const std::filesystem::path& path) {
    JsonFaults faults(JsonFaults::Mode::Gather);
    if (std::optional<std::string> text = JsonDocument::ReadText(path, path.string(), faults))
        return LoadRecipes(*text, path.string());
    RecipeLoadResult result;
    result.errors = faults.Take();
    // Relies on a failed read having gathered at least one fault, since front() needs a non-empty
    // list.
    Log::Error("[audio] {}", result.errors.front().Text());
    return result;
}

ClipRef ClipLibrary::Find(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips.size());
    // The map is ordered, so names come out sorted.
    for (const auto& [name, clip] : clips)
        names.push_back(name);
    return names;
}
