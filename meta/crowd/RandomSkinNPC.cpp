/*
 * Dresses a crowd character once at start and then takes it out of physics. LoadBodyData copies
 * the chosen body set into data, Dress picks an item for each part list and has the skin manager
 * attach it, and MakeInert runs last, even when no body was found, so that it also covers
 * colliders that came with the parts.
 */
#include "meta/crowd/RandomSkinNPC.h"

#include <string>

#include "combat/skins/CharacterSkinManager.h"
#include "combat/skins/SkinController.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

void RandomSkinNPC::Start() {
    if (LoadBodyData()) Dress();
    MakeInert();
}

bool RandomSkinNPC::LoadBodyData() {
    SkinController* skins = SkinController::i(world());
    if (!skins) return false;
    const SkinData& skin = skins->skin;
    const std::vector<BodyData>* sets = nullptr;
    switch (type) {
        case TypeBody::brawnix:
            sets = &skin.brawnixBody;
            break;
        case TypeBody::brawnixEnemy:
            sets = &skin.brawnixEnemyBody;
            break;
        case TypeBody::invicible:
            // This type has a single body, so idBody is not looked at.
            data = skin.invicibleBody;
            return true;
        default:
            break;
    }
    if (!sets) {
        Log::Error("[crowd] {}: body type {} has no body data; it stays undressed", name(),
                   static_cast<int>(type));
        return false;
    }
    if (idBody < 0 || idBody >= static_cast<int>(sets->size())) {
        Log::Error("[crowd] bodies.json: {}Body has no set {} for {}; it stays undressed", ToString(type),
                   idBody, name());
        return false;
    }
    data = (*sets)[static_cast<size_t>(idBody)];
    return true;
}

void RandomSkinNPC::Dress() {
    AttachPart(hair, data.hair, PickId(data.hair));
    AttachPart(shirt, data.shirt, PickId(data.shirt));
    // The hand id is drawn once and used for both the hands and the trail; a second draw could
    // show a trail of other hands.
    const int hand = PickId(data.hands);
    AttachPart(hands, data.hands, hand);
    if (hand >= 0 && hand < static_cast<int>(data.hands.size())) ShowTrail(hand);
    AttachPart(pants, data.pants, PickId(data.pants));
    AttachPart(shoes, data.shoes, PickId(data.shoes));
}

// Without useId each call draws anew, so the parts mix freely. The result may be no valid index,
// for an empty list or a large idSkin; AttachPart and Dress check it.
int RandomSkinNPC::PickId(const std::vector<BodyPartModel>& list) {
    return useId ? idSkin : world()->random.Range(0, static_cast<int>(list.size()));
}

void RandomSkinNPC::AttachPart(Ref<GameObject>& attached, const std::vector<BodyPartModel>& list, int id) {
    if (list.empty() || id < 0 || id >= static_cast<int>(list.size())) return;
    CharacterSkinManager* manager = skinManager.get();
    if (!manager) {
        Log::Error("[crowd] {}: no skin manager to dress it", name());
        return;
    }
    // Values set on this component win; those left empty are taken from the manager. Both are then
    // written back, so the manager attaches to the same body and holder.
    if (!baseSkinned) baseSkinned = manager->baseSkinned;
    if (!skinHolder) skinHolder = manager->skinHolder;
    manager->baseSkinned = baseSkinned;
    manager->skinHolder = skinHolder.get();
    manager->ChangeItem(list, id, attached);
    // A new part takes the character's layer, or it could stay visible while the character is on a
    // hidden one.
    if (GameObject* part = attached.get()) part->SetLayerRecursively(gameObject()->layer());
    // New bones in the hierarchy: the animator binds again at its next update.
    if (auto* animator = GetComponent<Animator>()) animator->Rebind();
}

void RandomSkinNPC::ShowTrail(int id) {
    for (Transform* list : {trailLeftList.get(), trailRightList.get()}) {
        if (!list) continue;
        const auto& trails = list->children();
        for (size_t i = 0; i < trails.size(); ++i)
            trails[i]->gameObject()->SetActive(static_cast<int>(i) == id);
    }
}

void RandomSkinNPC::MakeInert() {
    // The argument true takes in inactive children as well, so one shown later is already inert.
    for (Collider* collider : GetComponentsInChildren<Collider>(true))
        collider->SetEnabled(false);
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>(true))
        body->isKinematic = true;
}
