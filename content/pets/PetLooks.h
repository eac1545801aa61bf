#pragma once
// The six pets, small creatures built from the mesh generators in world units (about 25 across), each
// with its colours and its idle motion (PetIdle): 0 a round yellow duck, 1 a grey cube cat, 2 a little
// red dragon, 3 a robot ball with a glowing band, 4 a pale floating ghost, 5 a golden phoenix. The pet
// follower and the shop's preview build them through PetManager::PetModel, which this file answers.
class GameObject;
class Transform;
class World;

namespace PetLooks {

inline constexpr int kCount = 6;

// The pet's model under parent, or null for an id without a look.
GameObject* Build(World& world, int id, Transform* parent);

}  // namespace PetLooks
