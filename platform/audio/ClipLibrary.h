#pragma once
// The game's clips by name, filled from recipes (JSON files or code) at start-up. Clips are rendered once,
// at the library's rate; the mixer converts to the device's rate as it plays.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicRecipe.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synthesizer.h"
#include "platform/json/DataError.h"

struct RecipeLoadResult {
    int added = 0;
    std::vector<DataError> errors;
};

class ClipLibrary {
public:
    explicit ClipLibrary(int sampleRate = Synthesizer::kDefaultSampleRate);

    int sampleRate() const { return rate; }

    // False (with a log line) when the name is taken or the clip is missing; the clip already there stays.
    bool Add(ClipRef clip);
    // Puts the clip in place of the one of the same name (or adds it). Clips already playing keep sounding;
    // revision() moves on, so holders of clips know to look them up again.
    void Replace(ClipRef clip);
    // Counts the replacements made so far.
    int revision() const { return replaced; }
    // Renders and adds; a bad recipe logs every fault and adds nothing.
    bool Add(const SoundRecipe& recipe);
    bool Add(const MusicRecipe& recipe);
    // A recipe file's text (see RecipeJson.h). Each fault is logged as "[audio] <source>: <recipe>: field
    // "<path>": <problem>"; good recipes are added even when others in the file are bad.
    RecipeLoadResult LoadRecipes(std::string_view jsonText, std::string_view source);
    RecipeLoadResult LoadFile(const std::filesystem::path& path);

    // Null when there is no such clip.
    ClipRef Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return clips.find(name) != clips.end(); }
    std::vector<std::string> Names() const;
    size_t size() const { return clips.size(); }

private:
    int rate;
    std::map<std::string, ClipRef, std::less<>> clips;
    int replaced = 0;
};
