/*
 * Steps each registered animator once per pass and decides whether it also poses its bones this
 * time. PostUpdate asks for the view once, PoseInterval turns it into a frame interval for each
 * animator, and Step reports back whether it posed. Animators may register or unregister while the
 * pass runs, so removals then only empty their slots, which are erased after the loop.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/runtime/World.h"

AnimationSystem& AnimationSystem::For(World& world) {
    if (auto* s = world.GetSystem<AnimationSystem>()) return *s;
    return world.AddSystem<AnimationSystem>();
}

// Measures the position along the view's own axes and compares it with the picture's half size at
// that depth plus the margin. With tangent 0.5, aspect 2, margin 1 and depth 10, the limits are 6
// up and 11 sideways. Intervals are kept at 1 or more because PostUpdate takes a remainder by
// them.
int AnimationSystem::PoseInterval(const DetailView& view, Vector3 position) {
    const Vector3 d = position - view.eye;
    const float z = Vector3::Dot(d, view.rotation * Vector3::forward());
    const float y = Vector3::Dot(d, view.rotation * Vector3::up());
    const float x = Vector3::Dot(d, view.rotation * Vector3::right());
    const float halfHeight = std::max(z, 0.0f) * view.tanHalfHeight + view.margin;
    const float halfWidth = std::max(z, 0.0f) * view.tanHalfHeight * view.aspect + view.margin;
    const bool shown = z > -view.margin && std::fabs(x) <= halfWidth && std::fabs(y) <= halfHeight;
    if (!shown) return std::max(1, view.hiddenInterval);
    return z > view.fullDetailDepth ? std::max(1, view.farInterval) : 1;
}

void AnimationSystem::PostUpdate(World& world) {
    const float scaled = world.time.frameDeltaTime;
    // Capped so that a long stall does not throw unscaled animators far ahead in one step.
    const float unscaled = std::min(world.time.unscaledDeltaTime, world.time.maximumDeltaTime);
    std::optional<DetailView> view;
    if (viewSource) view = viewSource();
    ++frame;
    iterating = true;
    // By index: an event may create animators (appended, updated this pass) or disable some (nulled).
    for (size_t i = 0; i < entries.size(); ++i) {
        Animator* a = entries[i].animator;
        if (!a) continue;
        bool pose = true;
        if (view) {
            // With an interval of 4 and a stagger of 1, the turns fall on frames 3, 7 and 11.
            const uint64_t every = static_cast<uint64_t>(PoseInterval(*view, a->transform()->position()));
            // On its turn, or late for it (the interval just grew, or a pose was skipped).
            pose = every == 1 || (frame + entries[i].stagger) % every == 0 ||
                   frame - entries[i].posedAt >= every;
        }
        float dt = a->updateMode == Animator::UpdateMode::UnscaledTime ? unscaled : scaled;
        bool posed = false;
        world.Guard(a->gameObject(), "animator", [&] { posed = a->Step(dt, pose); });
        // The entry may have moved or gone while the animator ran.
        if (posed && i < entries.size() && entries[i].animator == a) entries[i].posedAt = frame;
    }
    iterating = false;
    if (holes) {
        std::erase_if(entries, [](const Entry& e) { return !e.animator; });
        holes = false;
    }
}

void AnimationSystem::Register(Animator* animator) {
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.animator == animator; });
    // Registering twice has no effect. The running count gives neighbours different turns.
    if (it == entries.end()) entries.push_back({animator, registrations++, 0});
}

void AnimationSystem::Unregister(Animator* animator) {
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.animator == animator; });
    if (it == entries.end()) return;
    // Erasing during the pass would shift later entries down and make the loop skip one.
    if (iterating) {
        it->animator = nullptr;
        holes = true;
    } else {
        entries.erase(it);
    }
}

// Slots emptied during a pass are not counted.
size_t AnimationSystem::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.animator; }));
}
