#include "content/SceneBuilders.h"

#include <algorithm>

#include "platform/runtime/Log.h"

namespace {
// Static registrations run in no fixed order across files: the order is the step, then the name. Of two
// builders of one name the later registration stands in for the earlier while it lives.
std::vector<const SceneBuilders::Builder*> InOrder() {
    std::vector<const SceneBuilders::Builder*> builders;
    const std::vector<const SceneBuilders::Builder*> all = RegistryOf<SceneBuilders::Builder>::Entries();
    for (size_t k = 0; k < all.size(); ++k) {
        bool hidden = false;
        for (size_t later = k + 1; later < all.size() && !hidden; ++later)
            hidden = all[later]->name == all[k]->name;
        if (!hidden) builders.push_back(all[k]);
    }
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
