/*
 * Translates SDL pointer events into EventSystem calls, turning two coordinate forms into drawable
 * pixels counted from the bottom-left. Mouse positions come in window units and are scaled; finger
 * positions come as fractions of the window, normally 0 to 1. The return value tells the caller
 * whether the event was consumed.
 */
#include "platform/ui/SdlPointerBridge.h"

#include <SDL.h>

#include "platform/ui/EventSystem.h"

namespace SdlPointerBridge {

bool Handle(EventSystem& events, const SDL_Event& e, int dw, int dh, int ww, int wh) {
    float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
    float sy = wh > 0 ? static_cast<float>(dh) / wh : 1.0f;
    // Drawable and window sizes differ on high-density screens: with an 800x600 window and a
    // 1600x1200 drawable, a click at (100, 50) becomes (200, 1100).
    auto fromWindow = [&](int x, int y) { return Vector2{x * sx, dh - y * sy}; };
    auto fromTouch = [&](float x, float y) { return Vector2{x * dw, dh - y * dh}; };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                events.PointerDown(EventSystem::kMousePointer, fromWindow(e.button.x, e.button.y));
            else
                events.PointerUp(EventSystem::kMousePointer, fromWindow(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            events.PointerMove(EventSystem::kMousePointer, fromWindow(e.motion.x, e.motion.y));
            return true;
        case SDL_FINGERDOWN:
            // Masking to 31 bits keeps the id non-negative, so no finger can take the mouse's
            // pointer -1.
            events.PointerDown(static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF),
                               fromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            events.PointerMove(static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF),
                               fromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            events.PointerUp(static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF),
                             fromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        default:
            return false;
    }
}

}  // namespace SdlPointerBridge
