#pragma once
// On a character's body model: a short coloured rim glow on every body mesh (hit flash, new hand) and the
// dissolve of a dead body, with its reverse on revival. Works through the toon shader's
// "_IridescenceColor" / "_IridescenceSize" (glow colour and width, 5 = none), "_RimSize", "_RimColor" and
// "_DissolveAmount" (0 solid .. 1 gone).
#include <map>
#include <memory>
#include <vector>

#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Tween.h"

class SkinnedMeshRenderer;

class Dissovling : public Component {
public:
    std::vector<Ref<SkinnedMeshRenderer>> skinnedMesh;
    std::map<const SkinnedMeshRenderer*, Tween> rimSkinnedMeshTweens;
    std::map<const SkinnedMeshRenderer*, RoutineHandle> disssovleDic;

    // Every skinned mesh under this object (inactive parts too), set to keep animating off screen. Call
    // after every body-part change.
    void GetAllSkinnedMesh();
    // Hit flash on every mesh: red glow, 0.5 s fade after 0.25 s.
    void RimSkinnedMesh();
    // One glow on one mesh, restarting any glow it has. A clear rimColor means red at alpha 0.6. The
    // width starts at startRim, then eases from the material's "_RimSize" to 5 over duration after delay.
    void StartRimSkinnedMeshRenderer(SkinnedMeshRenderer* mesh, Color rimColor, float startRim,
                                     float duration, float delay);
    void ResetRim();
    // Fades every mesh out over about 4 s of game time.
    void DissovleSkinnedMesh();
    // Stops every dissolve and makes the body solid at once.
    void Redissovling();

    static constexpr float kNoGlow = 5.0f;
    static constexpr float kDissolvePerSecond = 0.25f;
    // Game time from solid to gone; a dead body is not hidden before this, or its fade is cut short.
    static constexpr float kDissolveSeconds = 1.0f / kDissolvePerSecond;

private:
    // One glow over several meshes, stepped as one tween: a hit flashes every mesh of the body at once.
    struct RimFlash;
    // The flash each mesh is in (with its tween in rimSkinnedMeshTweens).
    std::map<const SkinnedMeshRenderer*, std::shared_ptr<RimFlash>> rimFlashes;

    void StartRim(const std::vector<SkinnedMeshRenderer*>& meshes, Color rimColor, float startRim,
                  float duration, float delay);
    // Stops the mesh's glow where it is and forgets it; its flash goes on for the other meshes in it.
    void LeaveRim(const SkinnedMeshRenderer* mesh);

    // The dissolve of several meshes, run as one routine.
    struct DissolveFade;
    std::map<const SkinnedMeshRenderer*, std::shared_ptr<DissolveFade>> dissolveFades;
    Routine Fade(std::shared_ptr<DissolveFade> fade);
    // The mesh's dissolve has not reached 1 yet.
    bool StillFading(const SkinnedMeshRenderer* mesh) const;
    // Stops the mesh's dissolve where it is and forgets it; the others of its fade go on.
    void LeaveDissolve(const SkinnedMeshRenderer* mesh);
};
