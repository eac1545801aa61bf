/*
 * Drives two material effects on the body meshes, a rim glow run by a tween and a dissolve run by
 * a coroutine. GetAllSkinnedMesh must fill the mesh list first, since the whole-body calls walk
 * that list. Meshes started together share one state object and one tween or routine, and maps
 * keyed by mesh let a single mesh leave without stopping the rest. The shared motion is stopped
 * early only when no other member still needs it.
 */
#include "presentation/glow/Dissovling.h"

#include <algorithm>
#include <set>

#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/Ease.h"

namespace {
constexpr const char* kGlowColor = "_IridescenceColor";
constexpr const char* kGlowSize = "_IridescenceSize";
constexpr const char* kRimSize = "_RimSize";
constexpr const char* kRimColor = "_RimColor";
constexpr const char* kDissolve = "_DissolveAmount";

// The mesh's own materials, as materials() gives them, without copying the list each frame: `known` is the
// list last taken, and while the mesh still holds it those are its own.
const std::vector<MaterialPtr>& OwnMaterials(SkinnedMeshRenderer& mesh, std::vector<MaterialPtr>& known) {
    if (known.empty() || mesh.sharedMaterials() != known) known = mesh.materials();
    return known;
}

// Writes colour and width to the mesh's own materials, not the shared ones; the mesh must not be
// null.
void SetGlow(SkinnedMeshRenderer* mesh, Color color, float size) {
    for (auto& m : mesh->materials()) {
        m->SetColor(kGlowColor, color);
        m->SetFloat(kGlowSize, size);
    }
}
}  // namespace

void Dissovling::GetAllSkinnedMesh() {
    skinnedMesh.clear();
    for (SkinnedMeshRenderer* mesh : GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        if (!mesh) continue;
        mesh->updateWhenOffscreen = true;
        skinnedMesh.emplace_back(mesh);
    }
    // Meshes gone from the body keep their running effects (they end with the mesh) but leave the maps,
    // so a later mesh at the same address starts clean.
    std::set<const SkinnedMeshRenderer*> kept;
    for (auto& ref : skinnedMesh)
        kept.insert(ref.get());
    std::erase_if(rimSkinnedMeshTweens, [&](const auto& e) { return !kept.contains(e.first); });
    std::erase_if(rimFlashes, [&](const auto& e) { return !kept.contains(e.first); });
    std::erase_if(disssovleDic, [&](const auto& e) { return !kept.contains(e.first); });
    std::erase_if(dissolveFades, [&](const auto& e) { return !kept.contains(e.first); });
}

struct Dissovling::RimFlash {
    struct Member {
        const SkinnedMeshRenderer* key;
        Ref<SkinnedMeshRenderer> mesh;
        std::vector<MaterialPtr> known;  // its own materials, as OwnMaterials keeps them
        float from;                      // the first material's "_RimSize" when the glow started
        bool in = true;                  // false once the mesh left (its glow restarted or stopped)
    };
    std::vector<Member> members;
    // Number of members whose `in` is true; LeaveRim lowers both together and stops the tween at
    // 0.
    size_t in = 0;
};

void Dissovling::RimSkinnedMesh() {
    std::vector<SkinnedMeshRenderer*> meshes;
    for (auto& ref : skinnedMesh)
        if (SkinnedMeshRenderer* mesh = ref.get()) meshes.push_back(mesh);
    // The clear colour is turned into red by StartRim. The glow holds width 0 for 0.25 s, then
    // fades for 0.5 s, so a hit flash lasts 0.75 s.
    StartRim(meshes, Color(0, 0, 0, 0), 0.0f, 0.5f, 0.25f);
}

void Dissovling::StartRimSkinnedMeshRenderer(SkinnedMeshRenderer* mesh, Color rimColor, float startRim,
                                             float duration, float delay) {
    if (mesh) StartRim({mesh}, rimColor, startRim, duration, delay);
}

void Dissovling::LeaveRim(const SkinnedMeshRenderer* mesh) {
    auto it = rimSkinnedMeshTweens.find(mesh);
    if (it == rimSkinnedMeshTweens.end()) return;
    // Stays true when the mesh has a tween but no flash entry, so the tween is killed then too.
    bool flashOver = true;
    if (auto f = rimFlashes.find(mesh); f != rimFlashes.end()) {
        RimFlash& flash = *f->second;
        for (RimFlash::Member& m : flash.members)
            if (m.key == mesh && m.in) {
                m.in = false;
                --flash.in;
            }
        // If one of three meshes leaves, the count drops from 3 to 2 and the tween keeps running
        // for the others; the last one to leave kills it.
        flashOver = flash.in == 0;
        rimFlashes.erase(f);
    }
    if (flashOver) it->second.Kill();
    rimSkinnedMeshTweens.erase(it);
}

void Dissovling::StartRim(const std::vector<SkinnedMeshRenderer*>& meshes, Color rimColor, float startRim,
                          float duration, float delay) {
    const float sq =
        rimColor.r * rimColor.r + rimColor.g * rimColor.g + rimColor.b * rimColor.b + rimColor.a * rimColor.a;
    // Alpha counts in the sum as well, so opaque black gives 1 and is kept; only a colour with all
    // four channels near zero is replaced.
    if (sq < 1e-10f) rimColor = Color(1, 0, 0, 0.6f);

    auto flash = std::make_shared<RimFlash>();
    for (SkinnedMeshRenderer* mesh : meshes) {
        // The mesh must leave its old flash before the new values are written, or the old tween
        // would go on changing the width and its completion would clear the new glow.
        LeaveRim(mesh);
        std::vector<MaterialPtr> mats = mesh->materials();
        // Without a material there is no front() to read a starting width from, so the mesh stays
        // out of the flash.
        if (mats.empty()) continue;
        SetGlow(mesh, rimColor, startRim);
        flash->members.push_back({mesh, mesh, mats, mats.front()->GetFloat(kRimSize)});
        // The member holds its own copy of the list, so moving this one away leaves `known`
        // intact.
        mesh->SetMaterials(std::move(mats));
    }
    if (flash->members.empty()) return;
    // Counted after the loop because meshes without materials were skipped.
    flash->in = flash->members.size();

    // The tween runs 0 -> 1; each mesh eases from its own "_RimSize" to no glow by it.
    Tween glow = Tween::To(
                     this, [] { return 0.0f; },
                     [flash](float eased) {
                         for (RimFlash::Member& m : flash->members) {
                             SkinnedMeshRenderer* mesh = m.in ? m.mesh.get() : nullptr;
                             if (!mesh) continue;
                             // From a rim size of 1, an eased value of 0.5 gives 1 + (5 - 1) * 0.5
                             // = 3.
                             const float v = m.from + (kNoGlow - m.from) * eased;
                             for (const MaterialPtr& mat : OwnMaterials(*mesh, m.known))
                                 mat->SetFloat(kGlowSize, v);
                         }
                     },
                     1.0f, duration)
                     .SetDelay(delay)
                     .SetEase(Ease::OutQuad);
    // The map entries are left for the next glow to find: leaving a finished flash is harmless.
    glow.OnComplete([flash] {
        for (RimFlash::Member& m : flash->members)
            if (SkinnedMeshRenderer* mesh = m.in ? m.mesh.get() : nullptr)
                SetGlow(mesh, Color(0, 0, 0, 0), kNoGlow);
    });
    // Every member gets the same tween handle and the same flash, which is how LeaveRim finds the
    // others from any one mesh.
    for (const RimFlash::Member& m : flash->members) {
        rimSkinnedMeshTweens[m.key] = glow;
        rimFlashes[m.key] = flash;
    }
}

// Clears "_RimColor" only; a running glow uses other properties and is not stopped.
void Dissovling::ResetRim() {
    for (auto& ref : skinnedMesh)
        if (SkinnedMeshRenderer* mesh = ref.get())
            for (auto& m : mesh->materials())
                m->SetColor(kRimColor, Color(0, 0, 0, 0));
}

struct Dissovling::DissolveFade {
    struct Member {
        const SkinnedMeshRenderer* key;
        Ref<SkinnedMeshRenderer> mesh;
        std::vector<MaterialPtr> known;  // its own materials, as OwnMaterials keeps them
        float amount;
        bool in = true;  // false once the mesh left (revived, or gone)
        bool Fading() const { return in && amount < 1.0f; }
    };
    std::vector<Member> members;
};

bool Dissovling::StillFading(const SkinnedMeshRenderer* mesh) const {
    auto f = dissolveFades.find(mesh);
    if (f == dissolveFades.end()) return false;
    // The fade may hold several meshes, so only this mesh's entry counts, and a destroyed mesh
    // does not count as fading.
    for (const DissolveFade::Member& m : f->second->members)
        if (m.key == mesh && m.Fading() && m.mesh.get()) return true;
    return false;
}

void Dissovling::LeaveDissolve(const SkinnedMeshRenderer* mesh) {
    auto it = disssovleDic.find(mesh);
    if (it == disssovleDic.end()) return;
    bool othersFading = false;
    if (auto f = dissolveFades.find(mesh); f != dissolveFades.end()) {
        for (DissolveFade::Member& m : f->second->members) {
            // Marked out before Fading() is asked, so the leaving mesh cannot count as a reason to
            // keep the routine.
            if (m.key == mesh) m.in = false;
            othersFading = othersFading || m.Fading();
        }
        dissolveFades.erase(f);
    }
    // The routine is shared: with two meshes half faded, reviving one leaves it running for the
    // other.
    if (!othersFading) StopCoroutine(it->second);
    disssovleDic.erase(it);
}

void Dissovling::DissovleSkinnedMesh() {
    auto fade = std::make_shared<DissolveFade>();
    for (auto& ref : skinnedMesh) {
        SkinnedMeshRenderer* mesh = ref.get();
        if (!mesh) continue;
        // One dissolve per mesh: a second one would be out of Redissovling's reach and keep fading a
        // revived body.
        if (disssovleDic.contains(mesh)) {
            // A mesh in a live fade keeps it. One that has finished, or whose routine ended early,
            // leaves its old entry and joins the new fade.
            if (StillFading(mesh) && disssovleDic[mesh].IsRunning()) continue;
            LeaveDissolve(mesh);
        }
        if (!mesh->sharedMaterial()) continue;
        // The fade continues from the present amount: at 0.4 the remaining 0.6 takes 2.4 s. The
        // empty list makes the first step fetch the mesh's own materials.
        fade->members.push_back({mesh, ref, {}, mesh->sharedMaterial()->GetFloat(kDissolve)});
    }
    if (fade->members.empty()) return;
    RoutineHandle handle = StartCoroutine(Fade(fade));
    // Nothing is recorded when the routine could not start, so a later call can try again.
    if (!handle) return;
    for (const DissolveFade::Member& m : fade->members) {
        disssovleDic[m.key] = handle;
        dissolveFades[m.key] = fade;
    }
}

Routine Dissovling::Fade(std::shared_ptr<DissolveFade> fade) {
    for (;;) {
        bool stepped = false;
        // Scaled by frame time: a 0.02 s frame adds 0.005, and 200 of them make the full 4 s.
        const float step = Time::deltaTime() * kDissolvePerSecond;
        for (DissolveFade::Member& m : fade->members) {
            if (!m.Fading()) continue;
            SkinnedMeshRenderer* mesh = m.mesh.get();
            if (!mesh) {
                // A destroyed mesh is dropped for good, so it cannot keep the loop alive.
                m.in = false;
                continue;
            }
            m.amount = std::min(1.0f, m.amount + step);
            for (const MaterialPtr& mat : OwnMaterials(*mesh, m.known))
                mat->SetFloat(kDissolve, m.amount);
            stepped = true;
        }
        // Ends on the first pass that moves no mesh, which is the pass after the last one reached
        // 1.
        if (!stepped) co_return;
        // The wait must stay shorter than a frame: each pass adds one frame's time, so skipped
        // frames would slow the fade.
        co_await Seconds(0.001f);
    }
}

void Dissovling::Redissovling() {
    for (auto& ref : skinnedMesh) {
        SkinnedMeshRenderer* mesh = ref.get();
        if (!mesh) continue;
        // Leaving comes before the reset; otherwise the next fade step would write the old amount
        // back over 0.
        LeaveDissolve(mesh);
        for (auto& m : mesh->materials())
            m->SetFloat(kDissolve, 0.0f);
    }
}
