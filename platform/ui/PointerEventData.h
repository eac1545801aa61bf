#pragma once
// One pointer (mouse or a finger) as the event system delivers it. Positions are screen pixels, y up.
#include "platform/runtime/Vector2.h"

class GameObject;

struct PointerEventData {
    int pointerId = 0;  // -1 the mouse, 0.. fingers
    Vector2 position;
    Vector2 delta;  // since the previous event of this pointer
    Vector2 pressPosition;
    GameObject* pointerEnter = nullptr;  // what the pointer is over (the hit graphic's object)
    GameObject* pointerPress = nullptr;  // the click receiver chosen at press
    GameObject* pointerDrag = nullptr;   // the drag receiver chosen at press
    bool dragging = false;
    bool eligibleForClick = false;
    float pressTime = 0.0f;  // unscaled seconds
};
