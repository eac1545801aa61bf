#pragma once
// Places the active children of its element in a row, a column or a grid, at each layout pass (before
// the children are laid out). Children keep their own size unless the group controls it; they are
// anchored to the element's top-left corner and placed with their pivot respected. With fitContent the
// element's own size along the row (or column, or the grid's height) grows or shrinks to hold them, as a
// scroll list's content needs.
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector2.h"
#include "platform/ui/TextAnchor.h"

class RectTransform;

class LayoutGroup : public Component {
public:
    enum class Kind { Horizontal, Vertical, Grid };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    explicit LayoutGroup(Kind kind = Kind::Vertical) : kind(kind) {}
    Kind kind;
    Padding padding;
    Vector2 spacing{0, 0};  // x between columns, y between rows
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Stretch children across the row's height (Horizontal) or the column's width (Vertical).
    bool controlChildCrossSize = false;
    // Grid: every child gets cellSize; constraintCount columns (0: as many as fit the width).
    Vector2 cellSize{100, 100};
    int constraintCount = 0;
    bool fitContent = false;

    // Places the children for the element's size inside a parent of parentSize.
    void Arrange(RectTransform* rt, Vector2 parentSize);

    void Awake() override;
    void OnDestroy() override;
};
