#include "content/SceneBuilders.h"

#include <algorithm>

#include "platform/runtime/Log.h"

namespace {
// Static registrations run in no fixed order across files: the order is the step, then the name.
std::vector<const SceneBuilders::Builder*> InOrder() {
    std::vector<const SceneBuilders::Builder*> builders = RegistryOf<SceneBuilders::Builder>::Entries();
    std::stable_sort(builders.begin(), builders.end(), [](const auto* a, const auto* b) {
        return a->step != b->step ? a->step < b->step : a->name < b->name;
    });
    return builders;
}
}  // namespace

SceneBuilders::Registration::Registration(Builder builder) {
    if (!builder.build)
        Log::Error("[scene] builder '{}' has nothing to build; it is ignored", builder.name);
    else
        handle.emplace(std::move(builder));
}

std::vector<std::string> SceneBuilders::Names() {
    std::vector<std::string> names;
    for (const Builder* b : InOrder())
        names.push_back(b->name);
    return names;
}

void SceneBuilders::BuildAll(GameSceneParts& parts) {
    // Copies: a builder may register or end registrations while it runs.
    std::vector<Builder> builders;
    for (const Builder* b : InOrder())
        builders.push_back(*b);
    for (const Builder& b : builders)
        b.build(parts);
}
