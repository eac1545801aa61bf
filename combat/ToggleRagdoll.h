#pragma once
// The body model's switch between animation and a real ragdoll. Off, every bone body is kinematic with its
// colliders off, and it and its joint are out of the simulation altogether, so that an animated fighter
// costs the physics nothing; on, the bones are simulated from the pose they were in, held together by their
// joints (built from that pose at the next physics step), and the character root follows the falling body
// over the ground.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Vector3.h"

class Rigidbody;
class Transform;

class ToggleRagdoll : public Component {
public:
    // The model object's own body, if it has one.
    Rigidbody* _rigidbody = nullptr;
    // Takes the knock-out impulse.
    Ref<Rigidbody> spine;
    // Every body of the model, its own included; refreshed on every switch.
    std::vector<Ref<Rigidbody>> allRb;
    // The bone the root follows while the ragdoll is on (the hips); its parent is the body's holder,
    // which hits shake.
    Ref<Transform> followPos;
    bool isOn = false;

    void TurnOn();
    // dontdestroy: the joints stay (every caller keeps them). The bones return to their rest pose, so the
    // ones the next animation leaves alone do not keep the fall's.
    void TurnOff(bool dontdestroy);
    // state true: kinematic and without gravity (animated); false: simulated. Bodies go to the ragdoll
    // layer.
    void SetRigidbodyState(bool state, bool dontdestroy);
    // The bones' colliders on or off; the model object's own colliders the other way.
    void SetColliderState(bool state);
    // Every bone body and joint of the model in the simulation or out of it.
    void SetSimulated(bool simulated);
    // The knock-out push on the spine, as an impulse. A model without a spine body, or a push that is not
    // a number, is logged and skipped.
    void PushSpine(Vector3 impulse);

    void Start() override;
    // While on: the root moves over the followed bone, which keeps its place in the world; once every
    // bone has stayed within kRestDistance of where it was for kRestSeconds, the bodies are put to sleep
    // where they lie (a body falling onto them wakes them).
    void FixedUpdate() override;
    static constexpr float kRestSeconds = 0.25f;
    // A limb still creeping this slowly moves about a pixel a frame on a phone: stopping it does not show.
    static constexpr float kRestDistance = 6.0f;

private:
    struct RestPose {
        Ref<Transform> bone;
        Vector3 position;
        Quaternion rotation;
    };
    void KeepRestPose();
    void SleepWhenAtRest();
    std::vector<RestPose> restPose;
    // Bone positions at the last rest check, and when it was.
    std::vector<Vector3> restCheck;
    double restCheckAt = 0.0;
};
