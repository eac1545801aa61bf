/*
 * Arrange works in three stages: it collects the usable children, measures a box for each from a
 * common top-left origin, then aligns the whole block and writes the boxes to the children.
 * Fitting the element to its content falls between measuring and aligning, because alignment
 * depends on the final inner size.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"

void LayoutGroup::Awake() {
    EnsureRectTransform(gameObject())->layoutComponent = this;
}

void LayoutGroup::OnDestroy() {
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->layoutComponent == this)
        rt->layoutComponent = nullptr;
}

void LayoutGroup::Arrange(RectTransform* rt, Vector2 parentSize) {
    std::vector<RectTransform*> items;
    for (Transform* child : rt->transform()->children()) {
        // Inactive children, and those without a RectTransform, take up no slot and leave no gap.
        if (!child->gameObject()->activeSelf()) continue;
        if (RectTransform* c = RectTransform::Find(child)) items.push_back(c);
    }
    Vector2 size = rt->RectFor(parentSize).size();
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    // The alignment is read as a 3x3 table in row order: 5 gives column 2, row 1. Multiplied by
    // 0.5 below, these become 0, half or all of the spare space.
    int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;

    // Each child's box: offset from the element's top-left corner (x right, y down) and size.
    struct Box {
        float x, y, w, h;
    };
    std::vector<Box> boxes;
    float contentW = 0, contentH = 0;
    if (kind == Kind::Grid) {
        // One spacing is added to the width because the last column has no gap after it: width
        // 320, cells 100 and spacing 10 give 330 / 110 = 3. At least one column is kept in a
        // narrow element.
        int columns =
            constraintCount > 0
                ? constraintCount
                : std::max(1, static_cast<int>(std::floor((innerW + spacing.x) / (cellSize.x + spacing.x))));
        // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and no items give 0.
        int rows = static_cast<int>((items.size() + columns - 1) / columns);
        // A single short row is aligned by the columns it really fills.
        int usedColumns = std::min(columns, static_cast<int>(items.size()));
        contentW = usedColumns * cellSize.x + std::max(0, usedColumns - 1) * spacing.x;
        contentH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
        for (size_t i = 0; i < items.size(); ++i) {
            int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
            boxes.push_back(
                {c * (cellSize.x + spacing.x), r * (cellSize.y + spacing.y), cellSize.x, cellSize.y});
        }
    } else {
        bool horizontal = kind == Kind::Horizontal;
        float along = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            Vector2 s = items[i]->size();
            // Replaces the child's own height in a row, or its width in a column, with the padded
            // inner size.
            if (controlChildCrossSize) (horizontal ? s.y : s.x) = horizontal ? innerH : innerW;
            // Spacing goes before each child but the first, so the total has no trailing gap.
            if (i > 0) along += horizontal ? spacing.x : spacing.y;
            boxes.push_back(horizontal ? Box{along, 0, s.x, s.y} : Box{0, along, s.x, s.y});
            along += horizontal ? s.x : s.y;
            if (horizontal)
                contentH = std::max(contentH, s.y);
            else
                contentW = std::max(contentW, s.x);
        }
        (horizontal ? contentW : contentH) = along;
    }
    if (fitContent) {
        if (kind == Kind::Horizontal)
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                          contentW + padding.left + padding.right);
        else
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                          contentH + padding.top + padding.bottom);
        // Measured again, since the resize changed the space that the alignment below shares out.
        size = rt->RectFor(parentSize).size();
        innerW = size.x - padding.left - padding.right;
        innerH = size.y - padding.top - padding.bottom;
    }
    // The block of children is aligned inside the padded area; in a row each child is also aligned
    // across it (and in a column along its width).
    float blockX = padding.left + (innerW - contentW) * 0.5f * col;
    float blockY = padding.top + (innerH - contentH) * 0.5f * row;
    for (size_t i = 0; i < items.size(); ++i) {
        Box b = boxes[i];
        // Cross alignment is relative to the largest child; the block offset already places that
        // strip in the element.
        if (kind == Kind::Horizontal) b.y += (contentH - b.h) * 0.5f * row;
        if (kind == Kind::Vertical) b.x += (contentW - b.w) * 0.5f * col;
        RectTransform* c = items[i];
        Vector2 pivot = c->pivot();
        // Anchors come first: with both at the same point, sizeDelta is the actual size.
        c->SetAnchors({0, 1}, {0, 1});
        c->SetSizeDelta({b.w, b.h});
        // Turns a y-down corner offset into a y-up pivot position. With block offsets of 10, a
        // first box of 100x40 and a centred pivot, the result is (60, -30).
        c->SetAnchoredPosition({blockX + b.x + pivot.x * b.w, -(blockY + b.y + (1 - pivot.y) * b.h)});
    }
}
