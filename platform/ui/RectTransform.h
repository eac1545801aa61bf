#pragma once
// Placement of an interface element inside its parent's rectangle, next to the object's Transform (which
// it drives): the anchors pick a point or a stretch of the parent's rectangle, the pivot is the element's
// own reference point, anchoredPosition is the pivot's offset from the anchor point and sizeDelta is the
// size beyond the anchor stretch. Units are canvas units; the canvas scales them to pixels, so an
// element's Transform position() is in screen pixels (origin bottom-left, y up).
//
// Changing anchors, pivot, anchoredPosition or sizeDelta moves the Transform at once. Moving the Transform
// directly (a position tween) is read back into anchoredPosition. A parent's size change reaches the
// children's Transforms at the next layout pass (the interface system's late step) or at
// UISystem::ForceLayout.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/Rect.h"

class Graphic;
class CanvasGroup;
class Mask;
class Canvas;
class Selectable;
class LayoutGroup;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMinValue; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMaxValue; }
    void SetAnchorMax(Vector2 v);
    // Both anchors to one point.
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivotValue; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return sizeDeltaValue; }
    void SetSizeDelta(Vector2 v);
    // Sets sizeDelta so that the rectangle has this size along the axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    Vector3 localScale() const;
    void SetLocalScale(Vector3 s);

    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Screen-pixel bounds of the corners.
    Rect WorldRect() const;
    // Is the screen point inside the (possibly rotated) rectangle?
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // Screen point to a point relative to the pivot, in local units.
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    RectTransform* parentRect() const;
    void SetParent(RectTransform* parent, bool worldPositionStays = false);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetSiblingIndex(int index);
    int GetSiblingIndex() const;

    // Siblings on the same object, found once when they attach.
    Graphic* graphic() const { return graphicComponent; }
    CanvasGroup* canvasGroup() const { return groupComponent; }
    Mask* mask() const { return maskComponent; }
    Canvas* canvas() const { return canvasComponent; }
    LayoutGroup* layoutGroup() const { return layoutComponent; }

    ~RectTransform() override;
    // The RectTransform on a Transform's object, or nullptr (the object's remembered look-up: layout asks it
    // for every element).
    static RectTransform* Find(const Transform* t);

    // Size of the parent's rectangle (the canvas size for a canvas's direct children, zero without one).
    Vector2 ParentSize() const;
    // Re-derives the Transform's local position from the anchored values and the given parent size.
    void ApplyLayout(Vector2 parentSize);

private:
    friend class Graphic;
    friend class CanvasGroup;
    friend class Mask;
    friend class Canvas;
    friend class LayoutGroup;
    friend class UISystem;
    void ApplyPosition() { ApplyLayout(ParentSize()); }
    void SyncFromTransform(Vector2 parentSize) const;
    Vector2 AnchorReference(Vector2 parentSize) const;
    Vector2 SizeFor(Vector2 parentSize) const;
    Rect RectFor(Vector2 parentSize) const;
    Rect WorldRectOf(Rect local) const;

    Vector2 anchorMinValue{0.5f, 0.5f};
    Vector2 anchorMaxValue{0.5f, 0.5f};
    Vector2 pivotValue{0.5f, 0.5f};
    Vector2 sizeDeltaValue{100, 100};
    mutable Vector2 anchoredValue{0, 0};
    // The local position last written, to notice when something else moved the Transform.
    mutable Vector3 writtenLocal{0, 0, 0};
    mutable bool written = false;

    Graphic* graphicComponent = nullptr;
    CanvasGroup* groupComponent = nullptr;
    Mask* maskComponent = nullptr;
    Canvas* canvasComponent = nullptr;
    LayoutGroup* layoutComponent = nullptr;
};

// The RectTransform of an object, added when missing.
RectTransform* EnsureRectTransform(GameObject* object);
