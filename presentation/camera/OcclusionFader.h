#pragma once
// Keeps the hero in sight: whatever stands between the camera and the hero (a wall, a machine) turns
// see-through while it is in the way, and solid again once it is not. Sits on the main camera.
#include <vector>

#include "platform/render/Material.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class MeshRenderer;

class OcclusionFader : public Component {
public:
    float fadedAlpha = 0.15f;
    // How far short of the hero's feet the sight line stops, and how high on the body it aims.
    float targetHeight = 120.0f;
    float stopShort = 60.0f;
    std::string targetTag = "Player";

    void LateUpdate() override;
    void OnDisable() override;

    // Renderers faded now (for tests and tools).
    size_t FadedCount() const { return faded.size(); }
    bool IsFaded(const MeshRenderer* renderer) const;

private:
    struct Faded {
        Ref<MeshRenderer> renderer;
        MaterialPtr original;
        bool stillHidden = false;
    };
    void Fade(MeshRenderer* renderer);
    void RestoreAll();
    std::vector<Faded> faded;
    Ref<GameObject> target;
};
