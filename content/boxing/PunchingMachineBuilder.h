#pragma once
// The punching machine at the hub's "PunchingMachinePlace": a tall red cabinet with a padded target on an
// arm, a four-digit score display that rolls while the punch is counted, a floor circle in front, its
// cooldown over the top and the advert mark, the two camera views, and the meter on the main interface.
// Registers "--start machine" (the hero at the machine, the meter swinging) and "--start punch" (the same
// with a green punch thrown: the digits rolling).
class BoxingMachine;
class GameObject;
class RectTransform;
class World;

namespace PunchingMachineBuilder {

// Builds under `hub`'s "PunchingMachinePlace" (nothing, logged, without one); the meter goes under
// `mainUI`. Returns the machine.
BoxingMachine* Build(World& world, GameObject* hub, RectTransform* mainUI);

}  // namespace PunchingMachineBuilder
