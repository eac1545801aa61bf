#pragma once
// A procedural sprite drawn in the element's rectangle, whole or partly (Filled, the usual way the game
// shows bars, cooldowns and countdown rings).
#include <string_view>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { OriginBottom = 0, OriginRight = 1, OriginTop = 2, OriginLeft = 3 };

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    SpritePtr sprite() const { return spriteValue; }
    void SetSprite(SpritePtr s) { spriteValue = std::move(s); }
    // From the sprite library by name.
    void SetSprite(std::string_view name);

    float fillAmount() const { return fill; }
    // Clamped to [0, 1].
    void SetFillAmount(float value);

    // Sets sizeDelta to the sprite's native size (no change without a sprite).
    void SetNativeSize();
    // The rectangle actually covered: the element's, shrunk to the sprite's aspect with preserveAspect.
    Rect DrawRect() const;

    bool HitTestLocal(Vector2 localPoint) const override;
    void Paint(UIPainter& painter, Color finalColor) const override;

private:
    SpritePtr spriteValue;
    float fill = 1.0f;
};
