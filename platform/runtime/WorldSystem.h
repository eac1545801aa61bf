#pragma once
// An engine service the world steps at fixed points of its frame (see Lifecycle.h).
class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void FixedStep(World&, float /*fixedDeltaTime*/) {}
    virtual void PreUpdate(World&) {}
    virtual void PostUpdate(World&) {}
    virtual void LateStep(World&) {}
    virtual void Render(World&) {}
};
