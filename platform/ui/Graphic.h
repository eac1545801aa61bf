#pragma once
// Something an interface element draws and that pointers can hit. Each graphic paints itself in the local
// rectangle of its RectTransform; the interface system supplies the transform, the alpha of the enclosing
// canvas groups and the stencil state of the enclosing masks.
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Rect.h"

class RectTransform;
class UIPainter;

// Stencil comparison of a graphic inside a mask (values as graphics APIs number them).
enum class CompareFunction {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Equal: drawn (and hit) only inside the enclosing masks. NotEqual: only outside the innermost mask,
    // which makes the mask a hole in this graphic. Always/Disabled: masks are ignored.
    CompareFunction stencilComparison = CompareFunction::Equal;

    RectTransform* rectTransform() const { return rt; }
    // Whether a local point (relative to the pivot) counts as a hit; the rectangle by default.
    virtual bool HitTestLocal(Vector2 localPoint) const;
    // Draws in local units relative to the pivot; colour already includes tint and group alpha.
    virtual void Paint(UIPainter& painter, Color finalColor) const = 0;

    void Awake() override;
    void OnDestroy() override;

    // Extra tint from a control (a pressed or disabled button), multiplied into the colour when drawn.
    Color stateTint = Color::white();

private:
    RectTransform* rt = nullptr;
};
