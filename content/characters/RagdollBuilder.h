#pragma once
// Gives a dressed body model its ragdoll: a rigid body with a collider on eleven bones of the shared
// skeleton (hips, spine, head, both upper and lower arms and legs), each joined to the body above it by a
// character joint with limits a human body allows (about the pose the fall starts from), and the
// ToggleRagdoll switch on the model. The hips
// are the followed bone; the skin meshes hang below them, so hiding the hips hides the whole body.
class CharacterSkinManager;
class Skeleton;
class ToggleRagdoll;
class World;

namespace RagdollBuilder {

// On the skeleton's object, beside its skin manager (which it is linked to). A bone missing from the
// skeleton is logged and goes without its body.
ToggleRagdoll* Build(Skeleton& skeleton, CharacterSkinManager& skin);

// Fallen bodies lie among the standing fighters: their bones do not collide with the characters'
// capsules. Once per world.
void SetUpCollisions(World& world);

}  // namespace RagdollBuilder
