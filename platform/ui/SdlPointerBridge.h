#pragma once
// Feeds SDL mouse and touch events to the interface's event system: the left mouse button is pointer -1,
// each finger its own pointer. Window coordinates (y down) become screen pixels (y up) of the drawable.
// Touch events that SDL also reports as mouse events are dropped, so a tap arrives once.
union SDL_Event;
class EventSystem;

namespace SdlPointerBridge {
// True when the event was a pointer event (handed on or deliberately dropped).
bool Handle(EventSystem& events, const SDL_Event& event, int drawableWidth, int drawableHeight,
            int windowWidth, int windowHeight);
}  // namespace SdlPointerBridge
