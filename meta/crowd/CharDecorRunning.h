#pragma once
// A decorative gym-goer's wandering: walks to random walkable points around `center`, and at four
// arrivals in five stops for a dumbbell curl break before going on. Moves its whole object between layer 0
// and the hidden-crowd layer each time the hero enters or leaves a training station.
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"

class Animator;
class NavMeshAgent;

class CharDecorRunning : public Component {
public:
    // The animation float written every frame: the agent's current speed, capped at 1.
    static constexpr std::string_view AnimMoveSpeed = "Speed";
    // Share of arrivals that lead to an exercise break.
    static constexpr float kBreakChance = 0.8f;
    static constexpr float kBreakMin = 8.0f;  // seconds
    static constexpr float kBreakMax = 10.0f;
    // Picked points are dropped to just below the floor before snapping, so they land on the ground.
    static constexpr float kPickHeight = -1.0f;
    // Units per second below which a braked agent counts as standing.
    static constexpr float kRestSpeed = 0.5f;

    Ref<NavMeshAgent> agent;
    Ref<Animator> anim;
    float range = 0.0f;
    Ref<Transform> center;
    bool isMove = true;
    Vector3 targetNext{};
    // Each holds the same set of model children; one index is shown in both.
    Ref<GameObject> leftDumbbell;
    Ref<GameObject> rightDumbbell;

    // Snaps a random point of the wandering area to the nearest walkable position into targetNext.
    bool PickNextTarget();
    bool onBreak() const { return breaking; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void Wander();
    Routine Exercise();
    void EndBreak();
    void ShowDumbbells() { SetDumbbells(true); }
    void HideDumbbells() { SetDumbbells(false); }
    void SetDumbbells(bool shown);
    void OnNpcLayerChange();

    RoutineHandle exercise;
    bool breaking = false;
    bool resumeWalk = false;  // a break was cut short by deactivation
};
