/*
 * Pointer input is queued, then replayed in order against a fresh layout, each entry becoming
 * handler calls on the hit object or an ancestor. A press fixes its receivers: later moves and the
 * release start from the objects remembered in the pointer's state, while new hit tests update
 * what lies under the pointer and decide clicks. Sync copies those references into the event data
 * as raw pointers, so it must run after they change and before the next callback.
 */
#include "platform/ui/EventSystem.h"

#include "platform/runtime/World.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

namespace {

// The first enabled component implementing H on the object or its nearest ancestor.
template <class H>
std::pair<GameObject*, H*> FindHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->ParentObject()) {
        // An inactive object is passed over but the climb goes on, so an active ancestor can still
        // receive the event.
        if (!g->activeInHierarchy()) continue;
        for (auto& c : g->AllComponents())
            if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return {g, h};
    }
    return {nullptr, nullptr};
}

}  // namespace

EventSystem* EventSystem::Of(World& world) {
    if (auto* s = world.GetSystem<EventSystem>()) return s;
    return &world.AddSystem<EventSystem>(&world);
}

void EventSystem::PointerDown(int id, Vector2 p) {
    queue.push_back({Input::Kind::Down, id, p});
}
void EventSystem::PointerMove(int id, Vector2 p) {
    queue.push_back({Input::Kind::Move, id, p});
}
void EventSystem::PointerUp(int id, Vector2 p) {
    queue.push_back({Input::Kind::Up, id, p});
}
void EventSystem::Tap(Vector2 p, int id) {
    PointerDown(id, p);
    PointerUp(id, p);
}

void EventSystem::PreUpdate(World& world) {
    if (!owner) owner = &world;
    ProcessPending();
}

void EventSystem::ProcessPending() {
    // Without an owner the queue is kept, not dropped, until PreUpdate supplies a world.
    if (queue.empty() || !owner) return;
    // Hit tests below read element rectangles, which must reflect changes made since the last
    // layout.
    if (auto* ui = owner->GetSystem<UISystem>()) ui->Layout();
    // Taking the queue first lets a handler queue more input without disturbing this loop; that
    // input waits for the next call.
    auto pending = std::move(queue);
    queue.clear();
    for (const Input& in : pending) {
        // Recorded for each kind of input and kept after release, so IsPointerOverGameObject can
        // still test an unpressed pointer.
        lastPositions[in.id] = in.position;
        switch (in.kind) {
            case Input::Kind::Down:
                HandleDown(in.id, in.position);
                break;
            case Input::Kind::Move:
                HandleMove(in.id, in.position);
                break;
            case Input::Kind::Up:
                HandleUp(in.id, in.position);
                break;
        }
    }
}

GameObject* EventSystem::HitObject(Vector2 p) const {
    auto* ui = owner ? owner->GetSystem<UISystem>() : nullptr;
    Graphic* g = ui ? ui->Raycast(p) : nullptr;
    return g ? g->gameObject() : nullptr;
}

void EventSystem::Sync(PointerState& s) {
    s.data.pointerPress = s.press.get();
    s.data.pointerDrag = s.drag.get();
    s.data.pointerEnter = s.enter.get();
}

void EventSystem::HandleDown(int id, Vector2 p) {
    // The old press is finished at the new position, so its receiver gets its up before the new
    // down.
    if (pointers.contains(id) && pointers[id].down) HandleUp(id, p);  // a lost release
    PointerState& s = pointers[id];
    s = PointerState{};
    s.down = true;
    s.data.pointerId = id;
    s.data.position = p;
    s.data.pressPosition = p;
    s.data.eligibleForClick = true;
    s.data.pressTime = static_cast<float>(owner->time.unscaledTime);
    GameObject* hit = HitObject(p);
    s.enter = hit;
    Sync(s);
    auto [downGo, down] = FindHandler<IPointerDownHandler>(hit);
    // A down handler takes priority; a click handler is the fallback, so a click-only element can
    // still be pressed. HandleUp must pick its receiver in the same order.
    GameObject* press = downGo ? downGo : FindHandler<IPointerClickHandler>(hit).first;
    s.press = press;
    // Looked up separately from the press: a button inside a list can hold the press while the
    // list holds the drag.
    s.drag = FindHandler<IDragHandler>(hit).first;
    Sync(s);
    if (down) owner->Guard(downGo, "OnPointerDown", [&] { down->OnPointerDown(s.data); });
}

void EventSystem::HandleMove(int id, Vector2 p) {
    auto it = pointers.find(id);
    // Hovering without a press sends no events; only its last position is kept.
    if (it == pointers.end() || !it->second.down) return;
    PointerState& s = it->second;
    s.data.delta = p - s.data.position;
    s.data.position = p;
    s.enter = HitObject(p);
    Sync(s);
    GameObject* drag = s.drag.get();
    // Distance is measured from the press point, not from the previous move, so slow movement adds
    // up. With a threshold of 10, an offset of (6, 8) has length 10 and starts the drag.
    if (drag && !s.data.dragging && (p - s.data.pressPosition).magnitude() >= pixelDragThreshold) {
        s.data.dragging = true;
        // Begin-drag goes only to the chosen drag object itself, not to an ancestor; dragging is
        // set even when it has no such handler.
        if (auto [g, h] = FindHandler<IBeginDragHandler>(drag); h && g == drag)
            owner->Guard(g, "OnBeginDrag", [&] { h->OnBeginDrag(s.data); });
        // A drag taken by something else (a list under a button) cancels the press.
        if (GameObject* press = s.press.get(); press && press != drag) {
            if (auto [g, h] = FindHandler<IPointerUpHandler>(press); h)
                owner->Guard(g, "OnPointerUp", [&] { h->OnPointerUp(s.data); });
            // With press empty, HandleUp sends neither a second up nor a click.
            s.press.Reset();
            s.data.eligibleForClick = false;
            Sync(s);
        }
    }
    // The move that crosses the threshold also delivers a drag. The receiver is read again because
    // callbacks have run since.
    if (s.data.dragging && (drag = s.drag.get())) {
        if (auto [g, h] = FindHandler<IDragHandler>(drag); h)
            owner->Guard(g, "OnDrag", [&] { h->OnDrag(s.data); });
    }
}

void EventSystem::HandleUp(int id, Vector2 p) {
    auto it = pointers.find(id);
    if (it == pointers.end() || !it->second.down) return;
    PointerState& s = it->second;
    s.data.delta = p - s.data.position;
    s.data.position = p;
    GameObject* hit = HitObject(p);
    s.enter = hit;
    Sync(s);
    if (GameObject* press = s.press.get()) {
        if (auto [g, h] = FindHandler<IPointerUpHandler>(press); h)
            owner->Guard(g, "OnPointerUp", [&] { h->OnPointerUp(s.data); });
        // A click needs the release to resolve to the same receiver as the press. Sliding from a
        // button's label to its background still clicks, as both lead to the button; sliding to
        // another button does not.
        auto [clickGo, click] = FindHandler<IPointerClickHandler>(hit);
        // Read again after the up callback, which may have affected the object.
        GameObject* pressNow = s.press.get();
        GameObject* releaseReceiver = FindHandler<IPointerDownHandler>(hit).first;
        if (!releaseReceiver) releaseReceiver = clickGo;
        if (click && s.data.eligibleForClick && pressNow && pressNow == releaseReceiver) {
            if (auto [g, h] = FindHandler<IPointerClickHandler>(pressNow); h)
                owner->Guard(g, "OnPointerClick", [&] { h->OnPointerClick(s.data); });
        }
    }
    // End-drag comes last, after up and click.
    if (s.data.dragging) {
        if (GameObject* drag = s.drag.get())
            if (auto [g, h] = FindHandler<IEndDragHandler>(drag); h)
                owner->Guard(g, "OnEndDrag", [&] { h->OnEndDrag(s.data); });
    }
    // An entry lives only as long as its press, so per-press state cannot leak into the next one.
    pointers.erase(it);
}

bool EventSystem::IsScreenPointOverUI(Vector2 p) const {
    return HitObject(p) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    // A pressed pointer uses the object found by its latest event; otherwise a new hit test runs
    // at the last known position. An id never seen gives false.
    if (auto it = pointers.find(id); it != pointers.end() && it->second.down)
        return it->second.enter.get() != nullptr;
    auto last = lastPositions.find(id);
    return last != lastPositions.end() && IsScreenPointOverUI(last->second);
}

bool EventSystem::IsPointerPressedOnUI(int id) const {
    auto it = pointers.find(id);
    return it != pointers.end() && it->second.down && (it->second.press || it->second.drag);
}
