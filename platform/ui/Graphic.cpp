/*
 * Claims the drawing and hit slot of the element's RectTransform, which holds one graphic; a later
 * one keeps its rectangle link but leaves the slot alone.
 */
#include "platform/ui/Graphic.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

void Graphic::Awake() {
    rt = EnsureRectTransform(gameObject());
    if (rt->graphicComponent && rt->graphicComponent != this)
        Log::Warning("[ui] {} has two graphics; only the first is drawn and hit", name());
    else
        rt->graphicComponent = this;
}

void Graphic::OnDestroy() {
    // A graphic that never got the slot must not clear the first one's link.
    if (rt && rt->graphicComponent == this) rt->graphicComponent = nullptr;
    if (auto* ui = world()->GetSystem<UISystem>()) ui->MarkStale();
}

bool Graphic::HitTestLocal(Vector2 localPoint) const {
    return rt && rt->rect().Contains(localPoint);
}
