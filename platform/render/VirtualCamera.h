#pragma once
// A camera placement that can drive a real camera: the live one (highest priority among the active
// ones; the most recently activated wins a tie) is copied, with its noise, into every camera that has a
// CameraBrain. With a follow target it keeps followOffset from it (world axes), with a look-at target it
// turns to it; otherwise its own transform is used as it is.
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

class CameraNoise;

class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0, 8, -10};
    // Seconds to close most of the gap to the follow point (0 = rigid).
    float followDamping = 0.0f;
    float fieldOfView = 60.0f;

    Transform* Follow() const { return follow.get(); }
    void SetFollow(Transform* t) { follow = t; }
    Transform* LookAt() const { return lookAt.get(); }
    void SetLookAt(Transform* t) { lookAt = t; }
    CameraNoise* noise() const;
    uint64_t activationStamp() const { return stamp; }

    // Moves this object to its follow point; called by the render system's late step.
    void UpdatePlacement(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    uint64_t stamp = 0;
    bool placed = false;
};
