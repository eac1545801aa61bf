/*
 * Hands a non-empty string to the painter; the outline's alpha is multiplied by the final
 * colour's, so both fade together.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPainter.h"

void Text::Paint(UIPainter& painter, Color finalColor) const {
    if (text.empty()) return;
    painter.Text(text, rectTransform()->rect(), fontSize, finalColor, alignment, wrap, bold,
                 outline ? outlineColor.WithAlpha(outlineColor.a * finalColor.a) : Color::clear());
}
