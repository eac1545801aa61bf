#pragma once
// Dresses a decorative character at start from one body set: a random item of each part list, or the
// fixed item idSkin for every part. Then switches off its colliders and makes its rigid bodies kinematic,
// so it never touches anything in the world.
#include <vector>

#include "core/TypeBody.h"
#include "core/data/BodyData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class Skeleton;

class RandomSkinNPC : public Component {
public:
    int idBody = 0;
    bool useId = false;
    int idSkin = 0;
    TypeBody type = TypeBody::brawnix;
    // The skeleton the parts are bound to.
    Ref<Skeleton> baseSkinned;
    // Where the template keeps the character's skin; the part objects themselves ride on their bones.
    Ref<Transform> skinHolder;
    // The objects of each attached part (one per shape, on the shapes' bones).
    std::vector<Ref<GameObject>> hair, shirt, hands, pants, shoes;
    // One child per hand id.
    Ref<Transform> trailLeftList;
    Ref<Transform> trailRightList;
    BodyData data;

    void Start() override;

    // Loads `data` for type/idBody; false (logged) when the tables hold no such body.
    bool LoadBodyData();
    void Dress();
    // Nothing when the list has no item `id`: the part already on stays.
    void AttachPart(std::vector<Ref<GameObject>>& attached, const std::vector<BodyPartModel>& list, int id);
    // Collider-free and kinematic below this object.
    void MakeInert();

private:
    int PickId(const std::vector<BodyPartModel>& list);
    void ShowTrail(int id);
};
