#pragma once
// Steps a world's tweens after Update, routines and delayed calls (Lifecycle.h, step 8), each on scaled
// or unscaled time. Created on first use (TweenSystem::Of). A tween created during a frame first steps in
// that frame's post-update (or the next one, if created while tweens are stepping), with the whole frame's
// time. A tween that throws is logged and killed; the others go on.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/runtime/WorldSystem.h"

class TweenCore;
class World;

class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world) : owner(world) {}
    ~TweenSystem() override;

    // The world's system, added on first use.
    static TweenSystem& Of(World& world);

    void PostUpdate(World& world) override;

    void Add(std::shared_ptr<TweenCore> tween);
    // Tweens (not children of sequences) whose target is `target`: each is killed (completed first when
    // asked). Returns how many.
    int Kill(const void* target, bool complete = false);
    int Complete(const void* target);
    int KillAll(bool complete = false);
    bool IsTweening(const void* target) const;
    // Live tweens the system steps (sequences count once).
    size_t ActiveCount() const;
    World& world() const { return owner; }

private:
    template <class F>
    int ForTarget(const void* target, F&& action);
    void Step(TweenCore& tween, float dt);

    World& owner;
    std::vector<std::shared_ptr<TweenCore>> tweens;
    // Added since the last step began; merged at the next one so stepping never sees its list grow.
    std::vector<std::shared_ptr<TweenCore>> added;
};
