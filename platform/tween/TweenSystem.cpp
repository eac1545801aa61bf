#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/tween/TweenCore.h"

TweenSystem::~TweenSystem() {
    // Handles read inactive from here on; no callback runs while the world goes.
    for (auto& t : tweens)
        t->KillSilently();
    for (auto& t : added)
        t->KillSilently();
}

TweenSystem& TweenSystem::Of(World& world) {
    if (TweenSystem* existing = world.GetSystem<TweenSystem>()) return *existing;
    return world.AddSystem<TweenSystem>(world);
}

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween) return;
    tween->world = &owner;
    added.push_back(std::move(tween));
}

void TweenSystem::Step(TweenCore& tween, float dt) {
    try {
        tween.Advance(dt);
    } catch (const std::exception& e) {
        Log::Error("[tween] a tween threw while stepping and was killed: {}", e.what());
        tween.KillSilently();
    } catch (...) {
        Log::Error("[tween] a tween threw an unknown exception while stepping and was killed");
        tween.KillSilently();
    }
}

void TweenSystem::PostUpdate(World& world) {
    if (!added.empty()) {
        tweens.insert(tweens.end(), std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        added.clear();
    }
    const float scaled = world.time.deltaTime;
    const float unscaled = world.time.unscaledDeltaTime;
    // By index: callbacks may add tweens (to `added`) or kill any of these (flags only), so the list holds
    // still. Each step first reads the tween and its target's lifetime, two heap blocks apart from everything
    // else: both are fetched a few tweens ahead, as the walk is otherwise mostly waiting on memory.
    constexpr size_t kAhead = 4;
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) __builtin_prefetch(tweens[i + 2 * kAhead].get());
        if (i + kAhead < count)
            if (const Lifetime* life = tweens[i + kAhead]->targetLife.get()) __builtin_prefetch(life);
        TweenCore& tween = *tweens[i];
        if (tween.killed || tween.parent) continue;
        Step(tween, tween.unscaledTime ? unscaled : scaled);
    }
    std::erase_if(tweens, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->parent; });
}

template <class F>
int TweenSystem::ForTarget(const void* target, F&& action) {
    if (!target) return 0;
    int count = 0;
    // Both lists by index: the callbacks that run may add tweens.
    for (auto* list : {&tweens, &added}) {
        for (size_t i = 0; i < list->size(); ++i) {
            const TweenCore& t = *(*list)[i];
            if (t.killed || t.parent || t.target != target) continue;
            // Held: the action's callbacks may add tweens and so move the list's elements.
            std::shared_ptr<TweenCore> tween = (*list)[i];
            ++count;
            try {
                action(*tween);
            } catch (const std::exception& e) {
                Log::Error("[tween] a tween threw while being stopped: {}", e.what());
                tween->KillSilently();
            }
        }
    }
    return count;
}

int TweenSystem::Kill(const void* target, bool complete) {
    return ForTarget(target, [complete](TweenCore& t) { t.Kill(complete); });
}

int TweenSystem::Complete(const void* target) {
    return ForTarget(target, [](TweenCore& t) {
        t.Complete();
        if (t.completed) t.Kill(false);
    });
}

int TweenSystem::KillAll(bool complete) {
    int count = 0;
    for (auto* list : {&tweens, &added}) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::shared_ptr<TweenCore> tween = (*list)[i];
            if (tween->killed || tween->parent) continue;
            ++count;
            try {
                tween->Kill(complete);
            } catch (const std::exception& e) {
                Log::Error("[tween] a tween threw while being stopped: {}", e.what());
                tween->KillSilently();
            }
        }
    }
    return count;
}

bool TweenSystem::IsTweening(const void* target) const {
    if (!target) return false;
    for (auto* list : {&tweens, &added}) {
        for (const auto& t : *list)
            if (!t->killed && !t->parent && t->target == target && !t->TargetGone()) return true;
    }
    return false;
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (auto* list : {&tweens, &added}) {
        for (const auto& t : *list)
            if (!t->killed && !t->parent) ++n;
    }
    return n;
}
