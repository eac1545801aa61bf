#pragma once
// Advances every enabled Animator of a world once a frame, in the post-update step (after Update,
// routines and delayed calls, before LateUpdate), so LateUpdate sees this frame's poses.
//
// Level of detail: given where the player looks from (SetDetailView), an animator the picture does not
// show poses its bones only every hiddenInterval-th frame, and one shown beyond fullDetailDepth every
// farInterval-th frame, staggered so each frame poses a like share. Their states, transitions, clip events
// and root motion still run every frame, and a frame with a state change or a clip event poses the bones
// anyway (see Animator::Step), so what the game does with a fighter is the same at any distance; only
// the bones of one far away or out of sight lag the animation by a few frames in between.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/runtime/WorldSystem.h"

class Animator;

class AnimationSystem : public WorldSystem {
public:
    struct DetailView {
        Vector3 eye;
        Quaternion rotation;         // the view looks along rotation * forward, rotation * up is up
        float tanHalfHeight = 0.0f;  // tangent of half the vertical field of view
        float aspect = 1.0f;         // width over height
        // World units added around the picture, so a body whose root is just outside still counts as shown
        // and one walking in is posed before it appears.
        float margin = 0.0f;
        float fullDetailDepth = 0.0f;  // shown nearer than this along the view: posed every frame
        int farInterval = 2;
        int hiddenInterval = 4;
    };
    // Asked once a frame before the animators run; no answer (or no source) poses every animator every frame.
    using DetailViewSource = std::function<std::optional<DetailView>()>;

    // The world's system, added on first use.
    static AnimationSystem& For(World& world);

    void PostUpdate(World& world) override;

    void SetDetailViewSource(DetailViewSource source) { viewSource = std::move(source); }
    // Frames between two poses of a body whose root is at `position`, seen from `view`: 1, farInterval or
    // hiddenInterval.
    static int PoseInterval(const DetailView& view, Vector3 position);

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    size_t animatorCount() const;

private:
    struct Entry {
        Animator* animator;  // null slots are removed after the pass that made them
        uint32_t stagger;    // spreads the animators of one interval over its frames
        uint64_t posedAt;    // frame of the last pose
    };
    std::vector<Entry> entries;
    DetailViewSource viewSource;
    uint64_t frame = 0;
    uint32_t registrations = 0;
    bool iterating = false;
    bool holes = false;
};
