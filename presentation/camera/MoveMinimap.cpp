/*
 * Reads the pointer each frame and, while it is pressed, shifts the object by its delta.
 */
#include "presentation/camera/MoveMinimap.h"

#include "platform/input/InputSystem.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/World.h"

void MoveMinimap::Update() {
    InputSystem* input = world()->GetSystem<InputSystem>();
    if (!input || !input->IsPressed("<Pointer>/press")) return;
    const Vector2 delta = input->ReadValue("<Pointer>/delta");
    Vector3 p = transform()->position();
    // At speed 1 a delta.x of 10 takes x from 100 to 90; at a bound it stays there.
    p.x = Mathf::Clamp(p.x - delta.x * speed, kMinX, kMaxX);
    p.y = 0.0f;
    p.z = Mathf::Clamp(p.z - delta.y * speed, kMinZ, kMaxZ);
    transform()->SetPosition(p);
}
