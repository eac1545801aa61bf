/*
 * Deforms a mesh on the CPU by blending bone matrices per vertex, and keeps the bone bindings and
 * coarser meshes that go with it. SetBones fills boneRefs and names index for index, RemapBones
 * replaces the refs by searching for those names, and BakeMesh passes sharedMesh through Deform.
 * Bone indices in the mesh weights refer to positions in boneRefs.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <functional>

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    // Missing bones stay as null entries, so positions still match the bone indices in the
    // weights.
    for (auto& r : boneRefs)
        out.push_back(r.get());
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& list) {
    boneRefs.clear();
    names.clear();
    for (Transform* t : list) {
        boneRefs.emplace_back(t);
        names.push_back(t ? t->gameObject()->name() : std::string());
    }
}

int SkinnedMeshRenderer::RemapBones(Transform* root) {
    if (!root) return 0;
    std::function<Transform*(Transform*, const std::string&)> find = [&](Transform* t,
                                                                         const std::string& n) -> Transform* {
        // Depth first with root included, so the first of several equal names wins.
        if (t->gameObject()->name() == n) return t;
        for (Transform* c : t->children())
            if (Transform* hit = find(c, n)) return hit;
        return nullptr;
    };
    int found = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (Transform* t = find(root, names[i])) {
            boneRefs[i] = t;
            ++found;
        } else {
            Log::Warning("[render] {}: no bone \"{}\" under {}", name(), names[i],
                         root->gameObject()->name());
        }
    }
    return found;
}

void SkinnedMeshRenderer::SetLowDetailMeshes(MeshPtr low, MeshPtr shadow) {
    lowDetail = std::move(low);
    // Falls back to lowDetail, not low, which has been moved from by now.
    shadowDetail = shadow ? std::move(shadow) : lowDetail;
    lowDetailFor = sharedMesh;
}

bool SkinnedMeshRenderer::Paired() const {
    // Without the first test, an unset sharedMesh would equal an expired or unset lowDetailFor and
    // count as paired.
    return sharedMesh && lowDetailFor.lock() == sharedMesh;
}

MeshPtr SkinnedMeshRenderer::lowDetailMesh() const {
    return Paired() ? lowDetail : nullptr;
}

MeshPtr SkinnedMeshRenderer::shadowMesh() const {
    return Paired() ? shadowDetail : nullptr;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    out.triangles = sharedMesh ? sharedMesh->triangles : std::vector<uint32_t>{};
    if (!sharedMesh) {
        out.vertices.clear();
        out.normals.clear();
        out.uv.clear();
        return;
    }
    out.uv = sharedMesh->uv;
    Deform(*sharedMesh, out.vertices, out.normals);
    out.MarkChanged();
}

void SkinnedMeshRenderer::Deform(const Mesh& src, std::vector<Vector3>& positions,
                                 std::vector<Vector3>& normals) const {
    positions.resize(src.vertices.size());
    normals.resize(src.vertices.size());
    Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    std::vector<Matrix4x4> skin(boneRefs.size());
    std::vector<bool> live(boneRefs.size(), false);
    for (size_t b = 0; b < boneRefs.size(); ++b)
        if (Transform* t = boneRefs[b].get()) {
            Matrix4x4 bind = b < src.bindposes.size() ? src.bindposes[b] : Matrix4x4::identity();
            // Read right to left: bind pose into bone space, bone into world, world into this
            // renderer's space.
            skin[b] = toLocal * t->localToWorldMatrix() * bind;
            live[b] = true;
        }
    // Unless there is one weight entry per vertex, the weights are ignored and the mesh is copied
    // at rest.
    bool weighted = src.boneWeights.size() == src.vertices.size();
    for (size_t i = 0; i < src.vertices.size(); ++i) {
        Vector3 p = src.vertices[i];
        Vector3 n = i < src.normals.size() ? src.normals[i] : Vector3::up();
        if (!weighted) {
            positions[i] = p;
            normals[i] = n;
            continue;
        }
        const BoneWeight& w = src.boneWeights[i];
        // Most vertices of a body follow one bone wholly.
        int b0 = w.boneIndex[0];
        // A full single weight skips the blend and its division; a missing bone falls through to
        // the loop, which leaves the vertex at rest.
        if (w.weight[0] == 1.0f && w.weight[1] <= 0 && w.weight[2] <= 0 && w.weight[3] <= 0 && b0 >= 0 &&
            static_cast<size_t>(b0) < skin.size() && live[b0]) {
            positions[i] = skin[b0].MultiplyPoint3x4(p);
            normals[i] = skin[b0].MultiplyVector(n).normalized();
            continue;
        }
        Vector3 sp, sn;
        float total = 0;
        for (int k = 0; k < 4; ++k) {
            int b = w.boneIndex[k];
            float wt = w.weight[k];
            if (wt <= 0 || b < 0 || static_cast<size_t>(b) >= skin.size() || !live[b]) continue;
            sp += skin[b].MultiplyPoint3x4(p) * wt;
            sn += skin[b].MultiplyVector(n) * wt;
            total += wt;
        }
        // Dividing by the weight actually used makes up for skipped bones: with weights 0.5, 0.25
        // and 0.25 and the last bone missing, total is 0.75 and the sum is scaled back to full.
        // With nothing used, the vertex stays at rest.
        positions[i] = total > 0 ? sp / total : p;
        normals[i] = total > 0 ? sn.normalized() : n;
    }
}
