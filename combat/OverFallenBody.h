#pragma once
// Keeps an object hung under a character's root (the overhead bar, a bot's name tag) over the body while
// it lies as a ragdoll: the root stays at standing height and follows the hips over the ground only, so a
// bar left where it hangs would float over an empty spot a body's height above the fallen fighter. While
// the ragdoll is on, the object sits over the followed bone, as far above it as it hangs above a standing
// fighter's head; once the body stands it hangs where it did.
#include "platform/runtime/Vector3.h"

class CharacterManager;
class Transform;

class OverFallenBody {
public:
    // A standing fighter's height less that of a body lying on the ground, in root units.
    static constexpr float kDrop = 150.0f;

    // Call every LateUpdate, before the object turns to the camera.
    void Follow(Transform& hung, const CharacterManager* character);
    bool lying() const { return isLying; }

private:
    bool isLying = false;
    Vector3 standing;  // the hung object's local position while the fighter stands
};
