#pragma once
// Dresses a decorative character at start from one body set: a random item of each part list, or the
// fixed item idSkin for every part, each grafted onto the skeleton of baseSkinned under skinHolder by the
// body's skin manager. Then switches off its colliders and makes its rigid bodies kinematic, so it never
// touches anything in the world.
#include <vector>

#include "core/TypeBody.h"
#include "core/data/BodyData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class CharacterSkinManager;
class SkinnedMeshRenderer;

class RandomSkinNPC : public Component {
public:
    int idBody = 0;
    bool useId = false;
    int idSkin = 0;
    TypeBody type = TypeBody::brawnix;
    // The body's skin manager, which grafts parts onto its skinned body; baseSkinned and skinHolder are
    // taken from it when unset.
    Ref<CharacterSkinManager> skinManager;
    // The body whose skeleton the parts attach to, and the parent of the attached parts.
    SkinnedMeshRenderer* baseSkinned = nullptr;
    Ref<Transform> skinHolder;
    Ref<GameObject> hair, shirt, hands, pants, shoes;
    // One child per hand id.
    Ref<Transform> trailLeftList;
    Ref<Transform> trailRightList;
    BodyData data;

    void Start() override;

    // Loads `data` for type/idBody; false (logged) when the tables hold no such body.
    bool LoadBodyData();
    void Dress();
    // Nothing when the list has no item `id`: the part already on stays.
    void AttachPart(Ref<GameObject>& attached, const std::vector<BodyPartModel>& list, int id);
    // Collider-free and kinematic below this object.
    void MakeInert();

private:
    int PickId(const std::vector<BodyPartModel>& list);
    void ShowTrail(int id);
};
