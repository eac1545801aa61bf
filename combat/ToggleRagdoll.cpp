/*
 * Switches the model's bodies, joints and colliders between animated and simulated, and looks
 * after the fallen body while it is on. Start records the rest pose and leaves everything off;
 * TurnOn and TurnOff then go through the same three setters with opposite values. While on, each
 * physics step first checks whether the bones have settled and then moves the root over the
 * followed bone. The rest check walks allRb, which SetRigidbodyState rebuilds at each switch.
 */
#include "combat/ToggleRagdoll.h"

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace {
void Collect(Transform* t, std::vector<Transform*>& out) {
    out.push_back(t);
    for (Transform* child : t->children())
        Collect(child, out);
}
}  // namespace

// Stores local poses, so TurnOff can restore them wherever the character stands by then. Without a
// followed bone the list stays empty and nothing is restored.
void ToggleRagdoll::KeepRestPose() {
    restPose.clear();
    std::vector<Transform*> bones;
    if (Transform* top = followPos.get()) Collect(top, bones);
    for (Transform* bone : bones)
        restPose.push_back({bone, bone->localPosition(), bone->localRotation()});
}

void ToggleRagdoll::Start() {
    KeepRestPose();
    // Found before SetSimulated runs, which needs it to leave the model's own body in the
    // simulation.
    _rigidbody = GetComponent<Rigidbody>();
    SetRigidbodyState(true, true);
    SetColliderState(false);
    SetSimulated(false);
    isOn = false;
}

void ToggleRagdoll::SetSimulated(bool simulated) {
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>(true))
        if (body != _rigidbody && body->enabled() != simulated) body->SetEnabled(simulated);
    for (Joint* joint : GetComponentsInChildren<Joint>(true))
        if (joint->enabled() != simulated) joint->SetEnabled(simulated);
}

void ToggleRagdoll::TurnOn() {
    // Positions kept from an earlier fall must not count as stillness in this one.
    restCheck.clear();
    SetSimulated(true);
    SetRigidbodyState(false, true);
    SetColliderState(true);
    isOn = true;
}

void ToggleRagdoll::TurnOff(bool dontdestroy) {
    // Kinematic first, so the physics no longer drives the bones while their rest pose is written
    // back.
    SetRigidbodyState(true, dontdestroy);
    for (const RestPose& rest : restPose)
        if (Transform* bone = rest.bone.get()) {
            bone->SetLocalPosition(rest.position);
            bone->SetLocalRotation(rest.rotation);
        }
    SetColliderState(false);
    SetSimulated(false);
    isOn = false;
}

void ToggleRagdoll::SetRigidbodyState(bool state, bool /*dontdestroy*/) {
    allRb.clear();
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>(true)) {
        allRb.emplace_back(body);
        body->isKinematic = state;
        body->useGravity = !state;
        body->gameObject()->SetLayer(Layers::Ragdoll);
    }
}

void ToggleRagdoll::SetColliderState(bool state) {
    for (Collider* collider : GetComponentsInChildren<Collider>(true))
        collider->SetEnabled(state);
    // The loop above reaches the model's own colliders too, so this one has to come second to give
    // them the opposite state.
    for (Collider* own : gameObject()->GetComponents<Collider>())
        own->SetEnabled(!state);
}

void ToggleRagdoll::PushSpine(Vector3 impulse) {
    Rigidbody* body = spine.get();
    if (!body) {
        Log::Error("[combat] '{}': the ragdoll has no spine body; the knock-out push is skipped",
                   transform()->root()->name());
        return;
    }
    // A NaN or infinite push would spread into the body's velocity and from there into its
    // position.
    if (!std::isfinite(impulse.x) || !std::isfinite(impulse.y) || !std::isfinite(impulse.z)) {
        Log::Error("[combat] '{}': knock-out push ({}, {}, {}) is not a number; skipped",
                   transform()->root()->name(), impulse.x, impulse.y, impulse.z);
        return;
    }
    body->AddForce(impulse, ForceMode::Impulse);
}

void ToggleRagdoll::SleepWhenAtRest() {
    const double now = Time::time();
    // An empty restCheck means there is no snapshot yet, so the first one is taken without
    // waiting.
    if (!restCheck.empty() && now - restCheckAt < kRestSeconds) return;
    std::vector<Vector3> at;
    bool asleep = true;
    for (const Ref<Rigidbody>& ref : allRb) {
        Rigidbody* body = ref.get();
        if (!body || body == _rigidbody) continue;
        asleep = asleep && body->IsSleeping();
        at.push_back(body->transform()->position());
    }
    // Drops the snapshot, so a body woken later starts a fresh interval. A list without bone
    // bodies ends here too.
    if (asleep) {
        restCheck.clear();
        return;
    }
    // The first pass has nothing to compare and just stores positions. A changed count, as when a
    // body is gone, starts over in the same way.
    bool still = !restCheck.empty() && restCheck.size() == at.size();
    // Compares squares, 6 x 6 = 36: a bone that moved by (3, 4, 0) gives 25 and is still, one
    // moved by (5, 5, 0) gives 50 and keeps the whole body awake.
    for (size_t i = 0; still && i < at.size(); ++i)
        still = (at[i] - restCheck[i]).sqrMagnitude() < kRestDistance * kRestDistance;
    restCheck = std::move(at);
    restCheckAt = now;
    if (!still) return;
    for (const Ref<Rigidbody>& ref : allRb)
        if (Rigidbody* body = ref.get(); body && body != _rigidbody) body->Sleep();
    restCheck.clear();
}

void ToggleRagdoll::FixedUpdate() {
    if (!isOn) return;
    SleepWhenAtRest();
    Transform* bone = followPos.get();
    Transform* root = transform()->parent();
    if (!bone || !root) return;
    // Over the ground only: the root stays at the height the controller keeps it, and the bone keeps its
    // pose in the world while everything above it moves.
    const Vector3 bonePosition = bone->position();
    // Read before the root moves, because the bone hangs below it and would be carried along.
    const Quaternion boneRotation = bone->rotation();
    const Vector3 rootPosition = root->position();
    // Already over it (a body at rest): moving nothing would still touch every bone.
    const float dx = bonePosition.x - rootPosition.x, dz = bonePosition.z - rootPosition.z;
    // The limit is on the square, so it stands for 0.01 units.
    if (dx * dx + dz * dz < 1e-4f) return;
    root->SetPosition(Vector3(bonePosition.x, rootPosition.y, bonePosition.z));
    bone->SetPositionAndRotation(bonePosition, boneRotation);
}
