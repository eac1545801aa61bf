/*
 * Lends and takes back effect objects, keeping two lists per template name: `made` tells which
 * objects belong to the pool and `idle` which of them can be lent. Get takes from `idle` before
 * building anything, and Release finds the owner through `made`, deactivates the object and
 * returns it to `idle`. Both lists hold Refs, so objects destroyed while lent or parked drop out
 * when the lists are purged.
 */
#include "presentation/effects/EffectPool.h"

#include <algorithm>

#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"

namespace {
void Reparent(GameObject* instance, Transform* parent) {
    // Interface elements keep their layout values; others their local placement.
    if (auto* rt = instance->GetComponent<RectTransform>()) {
        RectTransform* parentRect = parent ? RectTransform::Find(parent) : nullptr;
        if (parentRect) {
            rt->SetParent(parentRect, false);
            return;
        }
    }
    instance->transform()->SetParent(parent, false);
}

// A Ref tests false once its object is gone; purging first keeps Get from popping a dead entry.
void Forget(std::vector<Ref<GameObject>>& list) {
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
}
}  // namespace

GameObject* EffectPool::Get(World& world, const Template& recipe, Transform* parent) {
    if (!recipe) return nullptr;
    Kind& kind = kinds[recipe.name];
    Forget(kind.idle);
    Transform* into = parent ? parent : root.get();
    if (!kind.idle.empty()) {
        GameObject* instance = kind.idle.back().get();
        kind.idle.pop_back();
        Reparent(instance, into);
        // Activated only after it has its new parent, so OnEnable handlers run where the effect
        // will show.
        instance->SetActive(true);
        return instance;
    }
    GameObject* instance = world.Instantiate(recipe, into);
    if (!instance) return nullptr;
    if (into && instance->transform()->parent() != into) Reparent(instance, into);
    Forget(kind.made);
    kind.made.push_back(instance);
    return instance;
}

EffectPool::Kind* EffectPool::KindOf(const GameObject* instance) {
    for (auto& [name, kind] : kinds)
        for (const Ref<GameObject>& r : kind.made)
            if (r.get() == instance) return &kind;
    return nullptr;
}

void EffectPool::Release(GameObject* instance) {
    // An object already queued for destruction must not go idle, or Get could lend it just before
    // it disappears.
    if (!instance || instance->IsDestroyQueued()) return;
    Kind* kind = KindOf(instance);
    if (!kind) {
        instance->world()->Destroy(instance);
        return;
    }
    for (const Ref<GameObject>& r : kind->idle)
        if (r.get() == instance) return;  // released twice
    instance->SetActive(false);
    Reparent(instance, root.get());
    kind->idle.push_back(instance);
}

size_t EffectPool::IdleCount(const std::string& templateName) const {
    auto it = kinds.find(templateName);
    if (it == kinds.end()) return 0;
    return std::count_if(it->second.idle.begin(), it->second.idle.end(), [](auto& r) { return bool(r); });
}

size_t EffectPool::MadeCount(const std::string& templateName) const {
    auto it = kinds.find(templateName);
    if (it == kinds.end()) return 0;
    return std::count_if(it->second.made.begin(), it->second.made.end(), [](auto& r) { return bool(r); });
}
