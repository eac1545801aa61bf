/*
 * Scaling by deltaTime keeps the turn rate independent of frame rate.
 */
#include "presentation/ui/SpinUI.h"

#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

void SpinUI::Update() {
    transform()->Rotate({0.0f, 0.0f, -speed * world()->time.deltaTime});
}
