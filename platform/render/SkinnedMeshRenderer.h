#pragma once
// A mesh deformed by bones: each vertex follows up to four bone Transforms by weight. Bones are kept by
// name too, so a body part made for one skeleton can be moved onto another (RemapBones).
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

class SkinnedMeshRenderer : public Renderer {
public:
    MeshPtr sharedMesh;
    Ref<Transform> rootBone;
    // Keep deforming while off screen (the body must keep animating for its effects and hit boxes).
    bool updateWhenOffscreen = false;

    Kind kind() const override { return Kind::SkinnedMesh; }

    std::vector<Transform*> bones() const;
    void SetBones(const std::vector<Transform*>& list);
    const std::vector<std::string>& boneNames() const { return names; }
    // Points every bone at the Transform of the same name under root; logs the names it cannot find and
    // keeps their previous Transform. Returns how many were found.
    int RemapBones(Transform* root);
    // The deformed mesh in this renderer's local space. A missing bone leaves its vertices at rest.
    void BakeMesh(Mesh& out) const;
    // Deforms src (sharedMesh or its low-detail mesh, weighted to the same bones) into positions and
    // normals in this renderer's local space, as BakeMesh does.
    void Deform(const Mesh& src, std::vector<Vector3>& positions, std::vector<Vector3>& normals) const;

    // Coarser meshes with the same bones and closed shapes: low is drawn for the body when it is small on
    // screen, shadow (low when not given) into the shadow map, which keeps only its faces turned away from
    // the light. They stay paired with the sharedMesh they were made for: once sharedMesh is another, they
    // are unset.
    void SetLowDetailMeshes(MeshPtr low, MeshPtr shadow = nullptr);
    MeshPtr lowDetailMesh() const;
    MeshPtr shadowMesh() const;

private:
    bool Paired() const;
    MeshPtr lowDetail, shadowDetail;
    std::weak_ptr<Mesh> lowDetailFor;
    std::vector<Ref<Transform>> boneRefs;
    std::vector<std::string> names;
};
