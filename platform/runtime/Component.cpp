/*
 * Connects a component to its object and world: enabling, coroutines and delayed calls are
 * forwarded to the world through the owner. Without an owner, queries give null, empty or false
 * and requests are dropped. Routine handles keep their own world pointer and can be stopped
 * without the component.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

World* Component::world() const {
    return owner ? owner->world() : nullptr;
}

const std::string& Component::name() const {
    // Static so that the returned reference stays valid when there is no owner.
    static const std::string none;
    return owner ? owner->name() : none;
}

bool Component::CompareTag(std::string_view tag) const {
    return owner && owner->CompareTag(tag);
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    // On an inactive object only the flag changes, and no hook runs here.
    if (!owner || !owner->activeInHierarchy()) return;
    if (value) {
        owner->ActivateComponent(this);
    } else if (activeAndEnabled) {
        // Cleared before the hook, so code inside OnDisable already sees the component as
        // inactive.
        activeAndEnabled = false;
        owner->world()->Guard(owner, "OnDisable", [this] { OnDisable(); });
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // The routine is discarded here, not kept until the object becomes active.
    if (!owner || !owner->activeInHierarchy()) {
        Log::Warning("[runtime] routine not started: '{}' is inactive", name());
        return {};
    }
    return owner->world()->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) {
    if (handle.world) handle.world->StopRoutine(handle.id);
    // Resets the caller's handle, so stopping it again does nothing.
    handle = {};
}

void Component::StopAllCoroutines() {
    if (owner) owner->world()->StopRoutinesOf(this);
}

void Component::ScheduleInvoke(InvokeKey key, std::function<void()> fn, float delay, float repeat) {
    if (owner) owner->world()->ScheduleInvoke(this, key, std::move(fn), delay, repeat);
}

void Component::CancelInvokeKey(const InvokeKey& key) {
    // A key limits the call to one member function; CancelInvoke and IsInvoking pass null to cover
    // all of this component's calls.
    if (owner) owner->world()->CancelInvokes(this, &key);
}

bool Component::IsInvokingKey(const InvokeKey& key) const {
    return owner && owner->world()->IsInvoking(this, &key);
}

void Component::CancelInvoke() {
    if (owner) owner->world()->CancelInvokes(this, nullptr);
}

bool Component::IsInvoking() const {
    return owner && owner->world()->IsInvoking(this, nullptr);
}

bool RoutineHandle::IsRunning() const {
    return world && world->IsRoutineRunning(id);
}

void RoutineHandle::Stop() {
    if (world) world->StopRoutine(id);
    // Clears only this handle; a copy keeps its id and world and asks the world when queried.
    id = 0;
    world = nullptr;
}
