/*
 * Switches a hung object between its saved local place and a world place over the ragdoll's bone;
 * without a bone or a parent it goes back.
 */
#include "combat/OverFallenBody.h"

#include "combat/CharacterManager.h"
#include "combat/ToggleRagdoll.h"
#include "combat/skins/CharacterSkinManager.h"
#include "platform/runtime/Transform.h"

void OverFallenBody::Follow(Transform& hung, const CharacterManager* character) {
    const CharacterSkinManager* skin = character ? character->characterSkin : nullptr;
    const ToggleRagdoll* ragdoll = skin ? skin->toggleRagdoll : nullptr;
    const Transform* bone = ragdoll && ragdoll->isOn ? ragdoll->followPos.get() : nullptr;
    Transform* root = hung.parent();
    if (bone && root) {
        if (!isLying) standing = hung.localPosition();
        isLying = true;
        // In root units times the root's scale: standing at 200 with scale 0.01 gives 0.5 above
        // the bone.
        const float rise = (standing.y - kDrop) * root->lossyScale().y;
        hung.SetPosition(bone->position() + Vector3(0.0f, rise, 0.0f));
    } else if (isLying) {
        isLying = false;
        hung.SetLocalPosition(standing);
    }
}
