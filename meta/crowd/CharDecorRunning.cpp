/*
 * Alternates a decorative character between walking and curl breaks. Update calls Wander while
 * isMove is set and the animator is in its Movement state; on arrival Wander picks the next point
 * and either walks there or starts Exercise. Exercise stops the agent and clears isMove, and
 * EndBreak sets it again and sends the agent to the point picked before the break. A break cut
 * short by deactivation is remembered in resumeWalk and finished by the next Update with an active
 * agent.
 */
#include "meta/crowd/CharDecorRunning.h"

#include <algorithm>

#include "core/EventDispatcher.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/World.h"

void CharDecorRunning::OnEnable() {
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::NpcLayerChange, Observer::EventCallback::Bind<&CharDecorRunning::OnNpcLayerChange>(this));
}

void CharDecorRunning::OnDisable() {
    // Deactivation ends the break's routine; the break is finished when the character is shown again.
    if (breaking) resumeWalk = true;
    // isMove stays false after a cut-short break, so Wander remains blocked until Update has
    // called EndBreak.
    breaking = false;
    if (Observer::EventDispatcher::HasInstance())
        Observer::EventDispatcher::Instance().RemoveListener(
            EventID::NpcLayerChange,
            Observer::EventCallback::Bind<&CharDecorRunning::OnNpcLayerChange>(this));
}

void CharDecorRunning::Start() {
    GameObject* left = leftDumbbell.get();
    if (!left) return;
    const int count = static_cast<int>(left->transform()->children().size());
    // One index is drawn for both hands, so the two dumbbells match.
    const int shown = world()->random.Range(0, count);
    for (GameObject* dumbbell : {left, rightDumbbell.get()}) {
        if (!dumbbell) continue;
        const auto& models = dumbbell->transform()->children();
        for (size_t i = 0; i < models.size(); ++i)
            models[i]->gameObject()->SetActive(static_cast<int>(i) == shown);
    }
}

void CharDecorRunning::Update() {
    NavMeshAgent* walker = agent.get();
    if (!walker || !walker->isActiveAndEnabled()) return;
    if (resumeWalk) {
        resumeWalk = false;
        EndBreak();
    }
    Animator* animator = anim.get();
    if (isMove && (!animator || animator->GetCurrentAnimatorStateInfo(0).IsName("Movement"))) Wander();
    if (animator) animator->SetFloat(AnimMoveSpeed, std::min(walker->velocity().magnitude(), 1.0f));
}

void CharDecorRunning::Wander() {
    NavMeshAgent* walker = agent.get();
    // Lifts the stop set by Exercise. EndBreak does not lift it, so with an animator the character
    // stays put until the Movement state is back.
    walker->SetIsStopped(false);
    const float remaining = walker->remainingDistance();
    // The agent declares arrival a little beyond its stopping distance and brakes there; one that has come
    // to rest that close has arrived too.
    const bool atRest = walker->velocity().magnitude() < kRestSpeed;
    // With a stopping distance of 1 and a radius of 0.5, a remaining distance of 1.4 counts as
    // arrival only at rest; without that case a braked agent would stand there for good.
    if (remaining > walker->stoppingDistance &&
        !(atRest && remaining <= walker->stoppingDistance + walker->radius))
        return;
    const float r = world()->random.Value();
    // A failed pick tries again next frame.
    if (!PickNextTarget()) return;
    if (r <= kBreakChance) {
        StopCoroutine(exercise);
        exercise = StartCoroutine(Exercise());
    } else {
        walker->SetDestination(targetNext);
    }
}

bool CharDecorRunning::PickNextTarget() {
    const Vector3 origin = center ? center->position() : transform()->position();
    const Vector3 offset = world()->random.InsideUnitSphere() * range;
    // Only the horizontal part of the offset is used; the height is fixed.
    const Vector3 wanted(origin.x + offset.x, kPickHeight, origin.z + offset.z);
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(*world(), wanted, hit, NavMesh::Unlimited, NavMesh::AllAreas)) return false;
    targetNext = hit.position;
    return true;
}

Routine CharDecorRunning::Exercise() {
    breaking = true;
    if (NavMeshAgent* walker = agent.get()) walker->SetIsStopped(true);
    isMove = false;
    ShowDumbbells();
    // Shown once more in case a clip event or the curl's entry hid them.
    Invoke(&CharDecorRunning::ShowDumbbells, 1.0f);
    if (Animator* animator = anim.get()) animator->CrossFade("Bicep", 0.8f, 0);
    co_await Seconds(world()->random.Range(kBreakMin, kBreakMax));
    EndBreak();
}

// Reached from the end of Exercise and from Update after a cut-short break. The pending
// ShowDumbbells is cancelled first, or it could bring the dumbbells back after they were hidden.
void CharDecorRunning::EndBreak() {
    CancelInvoke(&CharDecorRunning::ShowDumbbells);
    Invoke(&CharDecorRunning::HideDumbbells, 0.0f);
    if (Animator* animator = anim.get()) animator->SetTrigger("Move");
    isMove = true;
    breaking = false;
    if (NavMeshAgent* walker = agent.get()) walker->SetDestination(targetNext);
}

void CharDecorRunning::SetDumbbells(bool shown) {
    for (GameObject* dumbbell : {leftDumbbell.get(), rightDumbbell.get()})
        if (dumbbell) dumbbell->SetActive(shown);
}

void CharDecorRunning::OnNpcLayerChange() {
    // Inactive descendants (the dumbbells between breaks) move too: SetLayerRecursively walks them all.
    gameObject()->SetLayerRecursively(gameObject()->layer() == Layers::Default ? Layers::HiddenCrowd
                                                                               : Layers::Default);
}
