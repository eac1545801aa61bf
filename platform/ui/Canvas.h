#pragma once
// Root of an interface tree.
// ScreenSpaceOverlay: drawn over the 3D picture; its object is placed at the screen centre and scaled by
// the scale factor, so canvas units become pixels. Overlay canvases draw in sortingOrder (then creation
// order); a higher one is above and is hit-tested first.
// WorldSpace: an element of the world (a bar over a character's head): its own RectTransform's sizeDelta
// is its size and its Transform places it; it is seen through worldCamera (the main camera when empty),
// drawn under the overlay canvases, farthest first, and takes no pointer input.
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector2.h"

class RectTransform;
class CanvasScaler;
class Camera;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    // AddComponent<Canvas>(Canvas::RenderMode::WorldSpace) for a world canvas: an overlay canvas takes
    // over its object's Transform as soon as it wakes.
    explicit Canvas(RenderMode mode = RenderMode::ScreenSpaceOverlay) : renderMode(mode) {}
    RenderMode renderMode;
    Camera* worldCamera = nullptr;
    int sortingOrder = 0;
    bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }

    RectTransform* rectTransform() const { return rt; }
    // Screen pixels per canvas unit (from a CanvasScaler on the same object, else 1).
    float scaleFactor() const;
    // Canvas units.
    Vector2 size() const;
    Vector2 screenSize() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Places the canvas object for the current screen size.
    void ApplyRootTransform();
    uint64_t creationIndex() const { return creation; }

private:
    RectTransform* rt = nullptr;
    uint64_t creation = 0;
};
