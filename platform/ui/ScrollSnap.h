#pragma once
// A horizontal carousel of pages (the children of content, laid side by side one viewport width apart)
// that follows the finger and, when released, glides to the nearest page, or to the next one when the
// swipe went far or fast enough. onPageChange fires whenever the centred page changes.
#include "platform/runtime/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

class RectTransform;

class ScrollSnap : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* content = nullptr;
    float pageWidth = 0.0f;        // canvas units; the element's width when 0
    float snapSpeed = 12.0f;       // per second, exponential approach on unscaled time
    float swipeFraction = 0.2f;    // of a page, to move on to the next one
    float swipeVelocity = 800.0f;  // canvas units per second, same
    UIEvent<int> onPageChange;

    int pageCount() const;
    // The page nearest the centre.
    int CurrentPage() const;
    // The page it is gliding to (or is on).
    int targetPage() const { return target; }
    void GoToScreen(int page, bool instant = false);
    void NextScreen() { GoToScreen(target + 1); }
    void PreviousScreen() { GoToScreen(target - 1); }
    // Places the pages and the content for the current width.
    void LayoutPages();

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void Start() override;
    void Update() override;

private:
    float Width() const;
    float Offset() const;
    void SetOffset(float offset);
    void NotifyIfChanged();
    int target = 0;
    int lastNotified = -1;
    bool dragging = false;
    float dragStartOffset = 0.0f;
    float dragStartTime = 0.0f;
};
