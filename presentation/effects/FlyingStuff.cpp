/*
 * Resets a reused icon to its template look; Restore calls Remember before changing anything, and
 * the flag limits the capture to once, so later pictures and colours are not saved.
 */
#include "presentation/effects/FlyingStuff.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void FlyingStuff::Remember() {
    if (remembered) return;
    remembered = true;
    if (icon) templateIcon = icon->sprite();
    if (value) templateColor = value->color;
}

void FlyingStuff::Restore() {
    Remember();
    if (icon) icon->SetSprite(templateIcon);
    if (value) {
        value->color = templateColor;
        value->text.clear();
    }
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    transform()->SetLocalScale(Vector3::one());
}
