#include "combat/CharacterOfCollider.h"

#include <algorithm>
#include <unordered_map>

#include "combat/CharacterManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

namespace {
struct Known {
    Ref<Collider> collider;  // reads null once that collider is gone (and its address may be reused)
    Ref<CharacterManager> character;
};
std::unordered_map<const Collider*, Known> known;
size_t pruneAt = 256;

// Still the collider remembered, still under that character.
bool Holds(const Known& entry, const Collider* collider) {
    const CharacterManager* character = entry.character.get();
    if (entry.collider.get() != collider || !character) return false;
    const Transform* top = character->transform();
    for (const Transform* t = collider->transform(); t; t = t->parent())
        if (t == top) return true;
    return false;
}
}  // namespace

CharacterManager* CharacterOfCollider::Of(Collider* collider) {
    if (!collider) return nullptr;
    if (auto it = known.find(collider); it != known.end() && Holds(it->second, collider))
        return it->second.character.get();
    CharacterManager* character = collider->GetComponentInParent<CharacterManager>();
    // Only links are remembered: a collider under no character is rare in these searches, and may gain one.
    if (!character) return nullptr;
    if (known.size() >= pruneAt) {
        std::erase_if(known, [](const auto& e) { return !e.second.collider || !e.second.character; });
        pruneAt = std::max<size_t>(256, known.size() * 2);
    }
    known[collider] = {collider, character};
    return character;
}
