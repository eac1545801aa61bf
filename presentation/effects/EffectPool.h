#pragma once
// Reuses instances of effect templates (reward icons, damage texts, money bursts), which come and go many
// times a second while training. A released instance is deactivated and parked under the pool's root; an
// instance destroyed elsewhere (with a parent it was lent to) is simply forgotten.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"

class GameObject;
class Transform;
class World;

class EffectPool {
public:
    // root: where released instances wait (inactive). Instances are built as children of it.
    explicit EffectPool(Transform* root = nullptr) : root(root) {}
    void SetRoot(Transform* r) { root = r; }

    // An idle instance of the template (or a new one), parented to `parent` (the pool's root when null,
    // local placement kept) and active. nullptr for an empty template.
    GameObject* Get(World& world, const Template& recipe, Transform* parent);
    // Back to the pool; instances it did not make are destroyed instead.
    void Release(GameObject* instance);
    size_t IdleCount(const std::string& templateName) const;
    // Instances made so far for the template, idle or lent.
    size_t MadeCount(const std::string& templateName) const;

private:
    struct Kind {
        std::vector<Ref<GameObject>> idle;
        std::vector<Ref<GameObject>> made;
    };
    Kind* KindOf(const GameObject* instance);
    Ref<Transform> root;
    std::unordered_map<std::string, Kind> kinds;
};
