/*
 * Turns the shop preview with a sideways drag: a press arms it, each move adds a small turn to the
 * pivot held by ShopCharacterManager, and a release disarms it.
 */
#include "meta/shop/RotationCharacter.h"

#include "meta/shop/ShopCharacterManager.h"
#include "meta/shop/UiShop.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

void RotationCharacter::OnPointerDown(PointerEventData&) {
    isPressed = true;
}

void RotationCharacter::OnPointerUp(PointerEventData&) {
    isPressed = false;
}

void RotationCharacter::OnBeginDrag(PointerEventData&) {}

void RotationCharacter::OnDrag(PointerEventData& data) {
    if (!isPressed || !uiShop || !uiShop->shopCharacterManager) return;
    Transform* pivot = uiShop->shopCharacterManager->camHolder;
    if (!pivot) return;
    // A positive delta.x gives a negative angle: 20 at speed 5 in a 0.02 s frame turns the pivot
    // by -2 degrees.
    const float degrees = rotationSpeed * -data.delta.x * Time::deltaTime();
    pivot->SetLocalRotation(Quaternion::Euler({0.0f, degrees, 0.0f}) * pivot->localRotation());
}

void RotationCharacter::OnEndDrag(PointerEventData&) {}
