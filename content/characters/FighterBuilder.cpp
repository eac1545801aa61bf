#include "content/characters/FighterBuilder.h"

#include "combat/AttackRangeDrawer.h"
#include "content/characters/CharacterAnimations.h"
#include "content/characters/CharacterWorldScale.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/runtime/World.h"
#include "presentation/audio/FootstepSounds.h"

namespace FighterBuilder {

CharacterController* AddController(GameObject& root) {
    auto* controller = root.AddComponent<CharacterController>();
    controller->radius = kRadius;
    controller->height = kHeight;
    controller->stepOffset = 30.0f;
    controller->skinWidth = 1.0f;
    // The capsule floats skinWidth above what it stands on; lift it so the root sits on the floor.
    controller->center = Vector3(0.0f, kHeight * 0.5f + controller->skinWidth, 0.0f);
    return controller;
}

void AddAnimator(GameObject& root) {
    root.AddComponent<Animator>(CharacterAnimations::Controller());
    // Only the hero's steps are heard; a crowd of fighters would drown them.
    root.AddComponent<FootstepSounds>()->audible = false;
}

Skeleton* AddSkeleton(GameObject& root) {
    GameObject* model = root.world()->CreateGameObject("Model", root.transform());
    model->SetLayer(root.layer());
    model->transform()->SetLocalScale(Vector3::one() * CharacterWorldScale::kModelScale);
    auto* skeleton = model->AddComponent<Skeleton>();
    skeleton->Build();
    return skeleton;
}

NavMeshAgent* AddAgent(GameObject& root, float speed) {
    GameObject* walker = root.world()->CreateGameObject("Agent", root.transform());
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->radius = kRadius;
    agent->height = kHeight;
    agent->speed = speed;
    agent->acceleration = 2000.0f;
    agent->angularSpeed = 720.0f;
    agent->stoppingDistance = 5.0f;
    agent->SetEnabled(false);
    return agent;
}

AttackRangeDrawer* AddAttackRing(GameObject& root) {
    GameObject* go = root.world()->CreateGameObject("AttackRange", root.transform());
    auto* ring = go->AddComponent<AttackRangeDrawer>();
    // The ring is drawn in world units: a line a few units wide reads at arena distance.
    ring->lineWidth = 4.0f;
    ring->lineColor = Color(1.0f, 0.2f, 0.15f, 0.7f);
    go->SetActive(false);
    return ring;
}

}  // namespace FighterBuilder
