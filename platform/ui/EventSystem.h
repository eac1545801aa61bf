#pragma once
// Turns pointer input (mouse and fingers) into interface events on the topmost raycast target:
// down, up, click, begin drag, drag, end drag. Input is queued by the window's event pump or by tests and
// delivered in the pre-update step, before Update. A receiver is the first enabled handler on the hit
// object or its nearest ancestor (a button's label hits the button). A covering graphic that takes
// raycasts stops the pointer even if it reacts to nothing; see CanvasGroup for the pass-through rules.
#include <map>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Vector2.h"
#include "platform/runtime/WorldSystem.h"
#include "platform/ui/PointerEventData.h"

class GameObject;

class EventSystem : public WorldSystem {
public:
    static constexpr int kMousePointer = -1;

    explicit EventSystem(World* world = nullptr) : owner(world) {}
    // The world's event system, created on first use.
    static EventSystem* Of(World& world);

    // Pixels a pointer must travel from its press before a drag starts.
    float pixelDragThreshold = 10.0f;

    // Screen pixels, y up from the bottom-left corner.
    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    // Down then up at the same point (delivered in one pre-update).
    void Tap(Vector2 position, int pointerId = kMousePointer);

    void PreUpdate(World& world) override;
    // Delivers the queued input now.
    void ProcessPending();

    // Is the pointer (pressed, or the mouse's last known position) over a raycast target?
    bool IsPointerOverGameObject(int pointerId = kMousePointer) const;
    bool IsScreenPointOverUI(Vector2 position) const;
    // The pointer is pressed and was pressed on an interface element.
    bool IsPointerPressedOnUI(int pointerId) const;

private:
    struct Input {
        enum class Kind { Down, Move, Up } kind;
        int id;
        Vector2 position;
    };
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> press, drag, enter;
        bool down = false;
    };
    void HandleDown(int id, Vector2 position);
    void HandleMove(int id, Vector2 position);
    void HandleUp(int id, Vector2 position);
    GameObject* HitObject(Vector2 position) const;
    void Sync(PointerState& s);

    World* owner;
    std::vector<Input> queue;
    std::map<int, PointerState> pointers;
    std::map<int, Vector2> lastPositions;
};
