/*
 * A light joins its world's render system when enabled and leaves on disable or destroy, if that
 * system exists.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"
#include "platform/runtime/World.h"

void Light::OnEnable() {
    RenderSystem::Of(*world())->Add(this);
}
void Light::OnDisable() {
    if (auto* rs = world()->GetSystem<RenderSystem>()) rs->Remove(this);
}
void Light::OnDestroy() {
    if (auto* rs = world()->GetSystem<RenderSystem>()) rs->Remove(this);
}
