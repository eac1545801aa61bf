#include "core/ui/OverviewPan.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/PointerEventData.h"

void OverviewPan::OnPointerDown(PointerEventData&) {}

void OverviewPan::OnDrag(PointerEventData& data) {
    if (!target) return;
    const InputSystem* input = InputSystem::Current();
    const float screenHeight = input ? std::max(input->screenSize().y, 1.0f) : 960.0f;
    const float perPixel = viewHeight / screenHeight;
    // The camera looks north from the south: screen right is +x, screen up is +z.
    Vector3 p = target->position();
    p.x = std::clamp(p.x - data.delta.x * perPixel, boundsMin.x, boundsMax.x);
    p.z = std::clamp(p.z - data.delta.y * perPixel, boundsMin.y, boundsMax.y);
    target->SetPosition(p);
}
