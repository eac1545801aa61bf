#pragma once
// Component lifecycle and frame order; World::Step implements exactly this.
//
// Lifecycle of a component:
//   Awake      once, when its object is first active in the hierarchy (after a template or scene is fully
//              built, so siblings and children exist), or at AddComponent on an active object.
//   OnEnable   after Awake, and whenever the component or its object becomes active again.
//   Start      once, before the component's first Update (deferred while disabled).
//   FixedUpdate / Update / LateUpdate   each step while active and enabled, for the hooks its type
//              overrides (FrameHooks.h); in each pass components go in the order they were added.
//   OnDisable  when the component or its object stops being active; its object's deactivation also stops
//              the routines of its components.
//   OnDestroy  at the end of the frame in which Destroy was called (if it was ever awoken); then Ref<T>s
//              to it read null.
//
// Frame order of World::Step(realSeconds):
//   1. pending scene activation
//   2. pending Start calls
//   3. fixed steps, as many as the accumulated scaled time needs: FixedUpdate, systems' physics step
//      (simulation, trigger enter/stay/exit), NextFixedStep routines
//   4. systems' pre-update (input callbacks)
//   5. pending Start calls, then Update
//   6. routines (NextFrame, Seconds, RealSeconds, Until, nested, futures)
//   7. delayed calls (Invoke), delayed destructions that are due
//   8. systems' post-update (tweens, animation)
//   9. pending Start calls, then LateUpdate
//  10. systems' late step (cameras, interface layout)
//  11. end-of-frame routines
//  12. deferred destruction
// Rendering is separate (World::Render) so headless runs skip it.
