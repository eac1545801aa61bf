#pragma once
// Root of an interface tree, drawn over the 3D picture in screen space. Its object is placed at the screen
// centre and scaled by the scale factor, so canvas units become pixels. Canvases draw in sortingOrder
// (then creation order); a higher one is above and is hit-tested first.
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector2.h"

class RectTransform;
class CanvasScaler;

class Canvas : public Component {
public:
    int sortingOrder = 0;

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
    bool ReceivesFrameCalls() const override { return false; }

    // Places the canvas object for the current screen size.
    void ApplyRootTransform();
    uint64_t creationIndex() const { return creation; }

private:
    RectTransform* rt = nullptr;
    uint64_t creation = 0;
};
