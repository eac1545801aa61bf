#pragma once
// Base of the controls: an interactable flag gated by the enclosing canvas groups, and a colour tint on a
// target graphic for the pressed and disabled states.
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/EventHandlers.h"

class Graphic;
class RectTransform;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<Graphic> targetGraphic;  // the graphic on the same object when left empty
    Color normalColor = Color::white();
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

    bool interactable() const { return isInteractable; }
    void SetInteractable(bool value);
    // Interactable, active, enabled and allowed by every enclosing canvas group.
    bool IsInteractable() const;
    bool isPressed() const { return pressed; }
    RectTransform* rectTransform() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Awake() override;
    void OnDisable() override;

    // Called by the interface system before drawing.
    void RefreshTint();

private:
    bool isInteractable = true;
    bool pressed = false;
};
