#pragma once
// The parts every fighter's root carries besides its five combat components: the capsule mover, the
// animator, the body model (skeleton, dressed, with a ragdoll), a disabled navigation agent on a child,
// the bar over the head and the attack-range ring. The root is at the feet.
#include "content/characters/BodyPartBuilder.h"
#include "content/characters/RagdollBuilder.h"
#include "core/TypeBody.h"

class AttackRangeDrawer;
class CharacterCanvas;
class CharacterController;
class GameObject;
class NavMeshAgent;

namespace FighterBuilder {

inline constexpr float kHeight = 180.0f;
inline constexpr float kRadius = 30.0f;

CharacterController* AddController(GameObject& root);
// The animator with the characters' shared graph.
void AddAnimator(GameObject& root);
// "Model": the skeleton scaled to world size, dressed by a manager of kind Skin and given its ragdoll.
template <class Skin>
Skin* AddBody(GameObject& root, TypeBody type, int idBody);
Skeleton* AddSkeleton(GameObject& root);
// "Agent", off until a scripted walk or an AI turns it on.
NavMeshAgent* AddAgent(GameObject& root, float speed);
// The ring drawn around the fighter in the arenas.
AttackRangeDrawer* AddAttackRing(GameObject& root);

template <class Skin>
Skin* AddBody(GameObject& root, TypeBody type, int idBody) {
    Skeleton* skeleton = AddSkeleton(root);
    Skin* skin = BodyPartBuilder::AddSkin<Skin>(*skeleton, type, idBody);
    RagdollBuilder::Build(*skeleton, *skin);
    return skin;
}

}  // namespace FighterBuilder
