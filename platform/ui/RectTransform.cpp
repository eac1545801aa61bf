/*
 * Derives an element's rectangle and Transform position from anchors, pivot, size delta and
 * anchored position. The Transform may also be moved directly, so the last position written is
 * remembered and a mismatch is turned back into an anchored position on the next read. Setters
 * depend on this: they read the anchored position before changing the values it is measured
 * against, then reapply it. An element with a canvas takes its size and placement from that canvas
 * instead.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"

// Safe to call repeatedly from several components on one object: an existing RectTransform is
// reused, and null gives null.
RectTransform* EnsureRectTransform(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform::~RectTransform() = default;

RectTransform* RectTransform::Find(const Transform* t) {
    return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Must precede the change: a direct Transform move is converted using the old anchors. The
    // element then shifts with its anchors while its anchored position stays the same.
    Vector2 keep = anchoredPosition();
    anchorMinValue = v;
    anchoredValue = keep;
    ApplyPosition();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Vector2 keep = anchoredPosition();
    anchorMaxValue = v;
    anchoredValue = keep;
    ApplyPosition();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Vector2 keep = anchoredPosition();
    anchorMinValue = min;
    anchorMaxValue = max;
    anchoredValue = keep;
    ApplyPosition();
}

void RectTransform::SetPivot(Vector2 v) {
    // The anchored position locates the pivot, so keeping it while the pivot changes moves the
    // rectangle around that point.
    Vector2 keep = anchoredPosition();
    pivotValue = v;
    anchoredValue = keep;
    ApplyPosition();
}

Vector2 RectTransform::anchoredPosition() const {
    SyncFromTransform(ParentSize());
    return anchoredValue;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredValue = v;
    ApplyPosition();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Vector2 keep = anchoredPosition();
    sizeDeltaValue = v;
    anchoredValue = keep;
    ApplyPosition();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    Vector2 parent = ParentSize();
    Vector2 d = sizeDeltaValue;
    // Solves SizeFor for the delta: in a parent 400 wide with anchors 0 and 1, a width of 300
    // needs 300 - 400 = -100.
    if (axis == Axis::Horizontal)
        d.x = value - parent.x * (anchorMaxValue.x - anchorMinValue.x);
    else
        d.y = value - parent.y * (anchorMaxValue.y - anchorMinValue.y);
    SetSizeDelta(d);
}

Vector3 RectTransform::localScale() const {
    return transform()->localScale();
}

void RectTransform::SetLocalScale(Vector3 s) {
    transform()->SetLocalScale(s);
}

Vector2 RectTransform::SizeFor(Vector2 parentSize) const {
    if (canvasComponent) return canvasComponent->size();
    return Vector2::Scale(parentSize, anchorMaxValue - anchorMinValue) + sizeDeltaValue;
}

Rect RectTransform::RectFor(Vector2 parentSize) const {
    Vector2 s = SizeFor(parentSize);
    // The origin is the pivot: size 200x100 with a centred pivot starts at (-100, -50).
    return {-pivotValue.x * s.x, -pivotValue.y * s.y, s.x, s.y};
}

Rect RectTransform::rect() const {
    return RectFor(canvasComponent ? Vector2{} : ParentSize());
}

Vector2 RectTransform::ParentSize() const {
    // A canvas is the root of its layout, so it answers with its own size and does not look
    // further up.
    if (canvasComponent) return canvasComponent->size();
    RectTransform* p = parentRect();
    return p ? p->size() : Vector2{};
}

RectTransform* RectTransform::parentRect() const {
    // Only the direct parent counts; if it has no RectTransform, ParentSize is zero and sizeDelta
    // alone gives the size.
    return Find(transform()->parent());
}

Vector2 RectTransform::AnchorReference(Vector2 parentSize) const {
    RectTransform* p = parentRect();
    Vector2 parentPivot = p ? p->pivotValue : Vector2{0.5f, 0.5f};
    Vector2 parentMin = -Vector2::Scale(parentPivot, parentSize);
    // With separate anchors the reference lies between them in proportion to the pivot. For a
    // 400x200 parent with a centred pivot and both anchors at (0, 1), it is (-200, 100), the
    // top-left corner.
    Vector2 anchorPoint = anchorMinValue + Vector2::Scale(anchorMaxValue - anchorMinValue, pivotValue);
    return parentMin + Vector2::Scale(parentSize, anchorPoint);
}

void RectTransform::SyncFromTransform(Vector2 parentSize) const {
    if (canvasComponent) return;
    Vector3 local = transform()->localPosition();
    // Equality means the Transform still holds what was last recorded here, so the stored anchored
    // position is current.
    if (written && local == writtenLocal) return;
    Vector2 ref = AnchorReference(parentSize);
    anchoredValue = Vector2{local.x, local.y} - ref;
    writtenLocal = local;
    written = true;
}

void RectTransform::ApplyLayout(Vector2 parentSize) {
    if (canvasComponent) {
        canvasComponent->ApplyRootTransform();
        return;
    }
    Vector2 ref = AnchorReference(parentSize);
    Vector3 local = transform()->localPosition();
    // Layout owns x and y only; z keeps whatever the Transform has.
    Vector3 target{ref.x + anchoredValue.x, ref.y + anchoredValue.y, local.z};
    if (!(target == local)) transform()->SetLocalPosition(target);
    // Recorded even when nothing was written, so the next sync does not take this position for an
    // outside move.
    writtenLocal = target;
    written = true;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Corners run bottom-left, top-left, top-right, bottom-right in local space, before rotation.
    out[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
    out[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
    out[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::WorldRect() const {
    return WorldRectOf(rect());
}

Rect RectTransform::WorldRectOf(Rect r) const {
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 c[4] = {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
                    m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
    Vector2 mn{c[0].x, c[0].y}, mx = mn;
    // Rotation can make any corner the extreme one, so all four are compared. The result is an
    // upright bounding box: a unit square turned by 45 degrees gives sides of about 1.41.
    for (auto& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::MinMax(mn, mx);
}

Vector2 RectTransform::ScreenToLocal(Vector2 p) const {
    // The point is given the element's own world depth, placing it level with the pivot before the
    // inverse transform.
    Vector3 l = transform()->InverseTransformPoint({p.x, p.y, transform()->position().z});
    return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    return rect().Contains(ScreenToLocal(p));
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    transform()->SetParent(parent ? parent->transform() : nullptr, worldPositionStays);
    if (worldPositionStays) {
        written = false;  // keep the Transform where it is; anchoredPosition follows it
        // Recomputes the anchored position at once against the new parent's size and pivot.
        SyncFromTransform(ParentSize());
    } else {
        // Here the anchored position is kept instead, and the element moves to the matching place
        // in its new parent.
        ApplyPosition();
    }
}

void RectTransform::SetAsLastSibling() {
    transform()->SetAsLastSibling();
}
void RectTransform::SetAsFirstSibling() {
    transform()->SetAsFirstSibling();
}
void RectTransform::SetSiblingIndex(int index) {
    transform()->SetSiblingIndex(index);
}
int RectTransform::GetSiblingIndex() const {
    return transform()->GetSiblingIndex();
}
