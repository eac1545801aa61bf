// Sound recipes on damaged text. Reading never throws and leaves out a bad recipe with its faults named;
// every recipe it keeps and the validator accepts is written back and read again unchanged, and rendered
// (at a low rate, so long recipes stay cheap) to finite samples.
#include <cmath>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/RecipeJson.h"
#include "platform/audio/RecipeValidator.h"
#include "platform/audio/Synthesizer.h"

namespace {

constexpr int kRate = 4000;
// Music loops may run ten minutes; the short ones are rendered, the rest only read and checked.
constexpr float kLongestRenderedMusic = 20.0f;

void CheckSamples(const ClipRef& clip) {
    Fuzz::Check(clip != nullptr, "a valid recipe rendered no clip");
    for (float s : clip->samples())
        Fuzz::Check(std::isfinite(s), "a rendered sample is not a finite number");
}

template <class Recipe, class Reparse>
void CheckOne(const Recipe& recipe, Reparse reparse) {
    if (!RecipeValidator::Check(recipe).empty()) return;
    std::vector<DataError> errors;
    const std::optional<Recipe> again = reparse(RecipeJson::Write(recipe), errors);
    Fuzz::Check(again.has_value() && errors.empty(), "a valid recipe written out does not read back");
    Fuzz::Check(*again == recipe, "a valid recipe reads back different from what was written");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RecipeSet set = RecipeJson::Parse(Fuzz::Text(data, size), "fuzz");
    for (const auto& error : set.errors)
        Fuzz::Check(error.file() == "fuzz", "a recipe fault does not name its source");
    for (const auto& sound : set.sounds) {
        CheckOne(sound, [](const std::string& text, std::vector<DataError>& errors) {
            return RecipeJson::ParseSound(text, errors);
        });
        if (RecipeValidator::Check(sound).empty()) CheckSamples(Synthesizer::Render(sound, kRate));
    }
    for (const auto& music : set.music) {
        CheckOne(music, [](const std::string& text, std::vector<DataError>& errors) {
            return RecipeJson::ParseMusic(text, errors);
        });
        if (RecipeValidator::Check(music).empty() && music.LoopSeconds() <= kLongestRenderedMusic)
            CheckSamples(Synthesizer::Render(music, kRate));
    }
    return 0;
}
