/*
 * Keeps delayed calls in one list and runs those that are due against the world's scaled time.
 * Cancelling only marks an entry; RunInvokes erases marked entries after its loop, so a call may
 * cancel others while the loop is still indexing the list.
 */
#include "platform/runtime/InvokeScheduler.h"

#include <algorithm>

#include "platform/runtime/Component.h"
#include "platform/runtime/World.h"

struct InvokeScheduler::InvokeEntry {
    Component* owner = nullptr;
    // Shared with the owner, so it can still be asked whether the owner is alive once the owner
    // pointer is no longer valid.
    std::shared_ptr<Lifetime> ownerLife;
    InvokeKey key;
    std::function<void()> fn;
    double due = 0.0;
    float repeat = -1.0f;
    bool cancelled = false;
};

InvokeScheduler::InvokeScheduler(World& owner) : world(owner) {}

InvokeScheduler::~InvokeScheduler() = default;

void InvokeScheduler::Clear() {
    invokes.clear();
}

void InvokeScheduler::ScheduleInvoke(Component* owner, InvokeKey key, std::function<void()> fn, float delay,
                                     float repeat) {
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner;
    e->ownerLife = owner->lifetime();
    e->key = key;
    e->fn = std::move(fn);
    // A negative delay counts as 0.
    e->due = world.time.time + std::max(0.0f, delay);
    e->repeat = repeat;
    invokes.push_back(std::move(e));
}

void InvokeScheduler::CancelInvokes(const Component* owner, const InvokeKey* key) {
    for (auto& e : invokes)
        if (e->owner == owner && (!key || e->key == *key)) e->cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component* owner, const InvokeKey* key) const {
    for (auto& e : invokes)
        if (!e->cancelled && e->owner == owner && (!key || e->key == *key)) return true;
    return false;
}

void InvokeScheduler::RunInvokes() {
    // The count is taken up front: calls scheduled during this pass wait for the next one.
    const size_t count = invokes.size();
    for (size_t i = 0; i < count; ++i) {
        InvokeEntry* e = invokes[i].get();
        if (e->cancelled) continue;
        if (!e->ownerLife->alive || e->owner->destroyQueued) {
            e->cancelled = true;
            continue;
        }
        if (world.time.time + TimeState::kEpsilon < e->due) continue;
        // Steps from the old due time, not from now, so the rhythm does not drift. Due at 2.0 with
        // repeat 0.5, a call run at 2.1 is next due at 2.5. A late entry catches up by one call
        // per pass.
        if (e->repeat > 0.0f)
            e->due += e->repeat;
        else
            e->cancelled = true;
        // Comes after the due time is settled, so an inactive owner loses this call instead of
        // getting it later.
        if (!e->owner->gameObject()->activeInHierarchy()) continue;
        auto fn = e->fn;  // the call may schedule more and reallocate the list
        world.Guard(e->owner->gameObject(), "Invoke", fn);
    }
    invokes.erase(std::remove_if(invokes.begin(), invokes.end(),
                                 [](const std::unique_ptr<InvokeEntry>& e) { return e->cancelled; }),
                  invokes.end());
}
