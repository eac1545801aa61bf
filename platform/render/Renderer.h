#pragma once
// Base of everything drawn in the world. Registers with the world's RenderSystem while enabled; drawn by
// cameras whose culling mask contains the object's layer.
#include <vector>

#include "platform/render/Material.h"
#include "platform/runtime/Component.h"

class Renderer : public Component {
public:
    enum class Kind { Mesh, SkinnedMesh, Line, Sprite, Particles, Text };
    virtual Kind kind() const = 0;

    const std::vector<MaterialPtr>& sharedMaterials() const { return mats; }
    void SetSharedMaterials(std::vector<MaterialPtr> m);
    MaterialPtr sharedMaterial() const { return mats.empty() ? nullptr : mats.front(); }
    void SetSharedMaterial(MaterialPtr m);
    // This renderer's own copy of its first material (made on first use, so other renderers sharing the
    // original are not affected).
    MaterialPtr material();
    // Own copies of every material.
    std::vector<MaterialPtr> materials();
    // Sets the materials as this renderer's own.
    void SetMaterials(std::vector<MaterialPtr> m);

    bool castShadows = true;
    int sortingOrder = 0;  // among transparent renderers, higher is drawn later

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<MaterialPtr> mats;
    std::vector<bool> owned;
};
