#pragma once
// The bar over a character's head: hit point and mana fills, the hit point and attack numbers, and for
// bosses a name. It turns about the world x axis to face the camera, which looks along z, and hangs over
// the body while the fighter lies as a ragdoll.
#include "combat/OverFallenBody.h"
#include "platform/runtime/Component.h"
#include "platform/tween/Tween.h"

class CharacterManager;
class Image;
class Text;

class CharacterCanvas : public Component {
public:
    Text* bossName = nullptr;  // may be absent
    Image* fillHp = nullptr;
    Image* fillMana = nullptr;
    Text* dmgText = nullptr;
    Text* hpText = nullptr;
    // The running ease of fillHp, stopped by the next refresh.
    Tween hpFill;
    // The fighter it hangs over (the nearest above it).
    CharacterManager* characterManager = nullptr;
    OverFallenBody overBody;

    // With a name text: a random name of the fake-name table, after one space.
    void Start() override;
    void LateUpdate() override;
};
