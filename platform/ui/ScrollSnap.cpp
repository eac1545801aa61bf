/*
 * Drives a horizontal strip where page i is at offset i * Width(), the offset being minus the
 * content's anchored x. GoToScreen only picks target unless instant, and Update then eases the
 * offset towards it. A drag moves the offset directly and suspends Update until OnEndDrag chooses
 * the next target. Start lays out the pages first, then jumps to target.
 */
#include "platform/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"

float ScrollSnap::Width() const {
    if (pageWidth > 0.0f) return pageWidth;
    auto* rt = GetComponent<RectTransform>();
    float w = rt ? rt->size().x : 0.0f;
    // Must stay above zero, since CurrentPage and OnEndDrag divide by it.
    return w > 0.0f ? w : 1.0f;
}

int ScrollSnap::pageCount() const {
    return content ? content->transform()->childCount() : 0;
}

float ScrollSnap::Offset() const {
    return content ? -content->anchoredPosition().x : 0.0f;
}

void ScrollSnap::SetOffset(float offset) {
    if (!content) return;
    Vector2 a = content->anchoredPosition();
    content->SetAnchoredPosition({-offset, a.y});
}

int ScrollSnap::CurrentPage() const {
    int n = pageCount();
    if (n == 0) return 0;
    return std::clamp(static_cast<int>(std::lround(Offset() / Width())), 0, n - 1);
}

void ScrollSnap::LayoutPages() {
    if (!content) return;
    float w = Width();
    int i = 0;
    for (Transform* child : content->transform()->children()) {
        auto* rt = child->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        rt->SetAnchors({0, 0.5f}, {0, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        // Centres sit half a page in: with w = 400 they are at 200, 600 and 1000, so page 1 is
        // centred in the slot from 400 to 800.
        rt->SetAnchoredPosition({w * (static_cast<float>(i) + 0.5f), 0});
        ++i;
    }
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    Vector2 size = content->sizeDelta();
    content->SetSizeDelta({w * static_cast<float>(std::max(i, 1)), size.y});
}

void ScrollSnap::Start() {
    LayoutPages();
    GoToScreen(target, true);
}

void ScrollSnap::GoToScreen(int page, bool instant) {
    int n = pageCount();
    target = n > 0 ? std::clamp(page, 0, n - 1) : 0;
    if (instant) {
        SetOffset(target * Width());
        NotifyIfChanged();
    }
}

void ScrollSnap::NotifyIfChanged() {
    int page = CurrentPage();
    // lastNotified starts at -1, so the first check always reports, even for page 0.
    if (page != lastNotified) {
        lastNotified = page;
        onPageChange.Invoke(page);
    }
}

void ScrollSnap::OnBeginDrag(PointerEventData&) {
    dragging = true;
    dragStartOffset = Offset();
    dragStartTime = static_cast<float>(world()->time.unscaledTime);
}

void ScrollSnap::OnDrag(PointerEventData& data) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float dx = rt->ScreenToLocal(data.position).x - rt->ScreenToLocal(data.position - data.delta).x;
    float w = Width();
    // Past either end the content follows at half speed, then glides back.
    float offset = Offset() - dx;
    float maxOffset = std::max(0, pageCount() - 1) * w;
    if (offset < 0.0f || offset > maxOffset) offset = Offset() - dx * 0.5f;
    SetOffset(offset);
    NotifyIfChanged();
}

void ScrollSnap::OnEndDrag(PointerEventData&) {
    dragging = false;
    float w = Width();
    float moved = Offset() - dragStartOffset;
    // The floor keeps the speed below from dividing by zero when press and release share a
    // timestamp.
    float dt = std::max(1e-3f, static_cast<float>(world()->time.unscaledTime) - dragStartTime);
    int start =
        std::clamp(static_cast<int>(std::lround(dragStartOffset / w)), 0, std::max(0, pageCount() - 1));
    int page = CurrentPage();
    // A drag past half a page has already changed the nearest page; this handles shorter ones.
    // With w = 400, moving from 400 to 500 still rounds to page 1, but 100 exceeds 400 * 0.2 = 80,
    // so page 2 is chosen. GoToScreen clamps a step past either end.
    if (page == start && (std::fabs(moved) > w * swipeFraction || std::fabs(moved) / dt > swipeVelocity))
        page = start + (moved > 0 ? 1 : -1);
    GoToScreen(page);
}

void ScrollSnap::Update() {
    if (dragging || !content) return;
    float goal = target * Width();
    float now = Offset();
    if (now == goal) return;
    float dt = world()->time.unscaledDeltaTime;
    // The exponential makes the glide independent of frame rate: speed 12 over 1/60 s covers about
    // 0.18 of the remaining distance.
    float k = 1.0f - std::exp(-snapSpeed * dt);
    float next = now + (goal - now) * k;
    // Easing alone would only creep closer; landing exactly lets the equality test above end the
    // glide.
    if (std::fabs(goal - next) < 0.5f) next = goal;
    SetOffset(next);
    NotifyIfChanged();
}
