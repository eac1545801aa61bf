#pragma once
// A pointer happening, as the interface's event system wants them: every press, move and release of the
// mouse, each finger and the pen, in the order they happened during the frame.
#include "platform/runtime/Vector2.h"

enum class PointerType { Mouse, Touch, Pen };
enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    PointerType type = PointerType::Mouse;
    // Mouse: -1 left, -2 right, -3 middle (moves carry -1). Fingers: 0, 1, ... in the order they touched,
    // a slot reused once its finger lifts. Pen: -10.
    int pointerId = -1;
    Vector2 position;  // pixels from the bottom-left corner, y up
    Vector2 delta;     // since this pointer's previous event
};
