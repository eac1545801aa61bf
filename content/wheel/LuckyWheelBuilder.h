#pragma once
// The lucky wheel at the hub's "LuckyWheelPlace": a big disc of coloured sectors (each with its prize's
// picture and amount) on a stand, pegs round its rim and a pointer that ticks past them, the spin button on
// a pedestal in front, a floor circle, the cooldown over the top and the advert mark, the wheel camera and
// the view's close button. Its sectors come from the wheel table. Registers "--start wheel" (the wheel view
// open, the button ready) and "--start spin" (the same with the button pressed: the wheel turning).
class FortuneWheelManager;
class GameObject;
class RectTransform;
class World;

namespace LuckyWheelBuilder {

// Builds under `hub`'s "LuckyWheelPlace" (nothing, logged, without one); the close button and the prize
// anchor go under `mainUI`. Returns the wheel.
FortuneWheelManager* Build(World& world, GameObject* hub, RectTransform* mainUI);

}  // namespace LuckyWheelBuilder
