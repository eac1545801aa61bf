#pragma once
// The hero's pet: a model under petHolder that flies after a shoulder point of the hero by critically
// damped smoothing and faces the look point; it takes the other shoulder while the hero trains at a Magic
// station and jumps straight to the shoulder after a long move (a teleport to an arena). The equipped pet's
// hpBonus is added to the hero's hit points whenever the hero's stats are computed.
#include <functional>

#include "core/Hook.h"
#include "core/MessageBuyItem.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/PetInfo.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector3.h"

class PetManager : public Component {
public:
    static constexpr float kSnapDistance = 1000.0f;
    static constexpr float kArrivedDistance = 0.1f;

    Transform* targetToMove = nullptr;
    Transform* targetSwitchShoulder = nullptr;
    Transform* targetToLook = nullptr;
    bool leftShoulder = false;
    Transform* originalPos = nullptr;
    float speed = 1.0f;
    float maxSpeed = 20.0f;
    float speedRotation = 5.0f;
    Vector3 velocity;
    PetInfo petInfo;
    // Moves in the world on its own (not under the hero); the pet model is its first child.
    Transform* petHolder = nullptr;
    // The equipped pet's id now; -1 for none.
    int currentId = -1;

    const PrefInt currentIdPet{SavedKeys::CurrentIdPet, SavedKeys::CurrentIdPetDefault};

    // Builds a pet's model under parent (registered by the content that authors the looks); null when
    // there is no look for that id.
    static Query<GameObject*(World&, int id, Transform* parent)>& PetModel();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // -1: no pet. An id outside the pet table is logged and taken as no pet.
    void ChangePet(int id);
    void SwitchShoulder();
    void OnBuyItem(const MessageBuyItem& message);
    // The pet model under petHolder, or null.
    GameObject* PetModelObject() const;
};
