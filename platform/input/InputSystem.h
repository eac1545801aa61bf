#pragma once
// The world's input: the state of every device control, the enabled actions, and the queue between them.
// Devices (SDL events, the on-screen controls, a test's virtual source) only queue control changes, at any
// time; the world's pre-update applies them in the order they came and delivers the resulting action
// phases, so handlers always run on the main thread before Update. Changes queued while handlers run wait
// for the next frame.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/input/GamepadStick.h"
#include "platform/input/InputDeviceKind.h"
#include "platform/input/MouseButton.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/TouchPhase.h"
#include "platform/runtime/Vector2.h"
#include "platform/runtime/WorldSystem.h"

class InputAction;
class World;

class InputSystem : public WorldSystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The world's input system, added when it has none.
    static InputSystem& Of(World& world);
    // Of the current world; null when there is none.
    static InputSystem* Current();

    // Any control by path. Unknown paths are logged once and dropped.
    void QueueValue(std::string_view path, Vector2 value);
    void QueueValue(std::string_view path, float value) { QueueValue(path, Vector2{value, 0.0f}); }

    // Devices. Positions are pixels from the bottom-left corner, y up.
    void FeedKey(std::string_view key, bool down);  // a keyboard control name: "w", "leftShift", "numpad1"
    void FeedMouseMove(Vector2 position);
    void FeedMouseButton(MouseButton button, bool down);
    void FeedMouseScroll(Vector2 scroll);
    void FeedTouch(int64_t finger, TouchPhase phase, Vector2 position);
    void FeedPen(bool down, Vector2 position);
    void FeedGamepadStick(GamepadStick stick, Vector2 value);
    void FeedGamepadButton(std::string_view control, bool down);  // "buttonSouth", "start", "dpad/up", ...
    void FeedGamepadTrigger(bool left, float value);
    // Releases every pressed button and centres every stick (focus lost, device gone).
    void ReleaseAll();

    // The app calls this for every SDL event; true when the event was input. Mouse events that SDL makes
    // up from touches are ignored, since the touches arrive themselves.
    bool HandleSdlEvent(const SDL_Event& event);
    // Opens the game controllers SDL knows and watches for more (needs SDL's game-controller subsystem,
    // which this starts).
    void EnableSdlGamepads();
    // Size of the window in pixels, for turning SDL positions into ours; kept up to date by window events.
    void SetScreenSize(int width, int height);
    Vector2 screenSize() const { return screen; }

    // Applied state, as of the last pre-update.
    Vector2 ReadValue(std::string_view path) const;
    bool IsPressed(std::string_view path) const { return ReadValue(path).magnitude() >= 0.5f; }
    // Pointer happenings of this frame, in order (for the interface's event system).
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents; }

    int frame() const { return frameCount; }
    double time() const { return frameTime; }

    void PreUpdate(World& world) override;

    // Used by actions.
    void Register(InputAction* action);
    void Unregister(InputAction* action);
    size_t enabledActionCount() const { return actions.size(); }
    // The device of the last deliberate input (a key or button pressed, a stick pushed past its dead
    // zone, a touch, a mouse press); None until the player does anything. Mouse motion alone does not count.
    InputDeviceKind lastDevice() const { return lastDeviceKind; }

private:
    struct Queued {
        enum class Kind { Value, Pointer, ReleaseAll } kind = Kind::Value;
        std::string path;  // canonical
        Vector2 value;
        PointerEvent pointer;
    };
    void Push(std::string canonicalPath, Vector2 value);
    void PushPointer(PointerEventKind kind, PointerType type, int id, Vector2 position, Vector2 delta);
    void Apply(const std::string& path, Vector2 value);
    void RebuildIndex();
    Vector2 FromSdl(uint32_t windowId, float x, float y, Vector2* scale = nullptr) const;
    void OpenGamepad(int deviceIndex);

    std::unordered_map<std::string, Vector2> values;
    std::vector<Queued> queue;
    std::vector<PointerEvent> frameEvents;
    std::unordered_set<std::string> warnedPaths;

    std::vector<InputAction*> actions;
    std::vector<InputAction*> pendingChecks;  // enabled since the last pre-update, with a state check
    std::unordered_map<std::string, std::vector<std::pair<InputAction*, int>>> index;
    bool indexDirty = true;

    // Feed-side bookkeeping (what has been queued so far, not what is applied).
    Vector2 mousePosition, mouseDelta, pointerPosition, pointerDelta, touchDelta, penPosition, penDelta,
        scrollSum;
    std::map<int64_t, int> fingerSlots;  // finger id → pointer id
    std::map<int64_t, Vector2> fingerPositions;
    int64_t primaryFinger = -1;
    bool hasPrimaryFinger = false;
    bool penDown = false;
    bool dpad[4] = {};     // up, down, left, right
    Vector2 rawSticks[2];  // SDL axes before the dead zone

    Vector2 screen{540.0f, 960.0f};
    std::vector<SDL_GameController*> gamepads;
    bool gamepadSubsystem = false;
    int frameCount = 0;
    InputDeviceKind lastDeviceKind = InputDeviceKind::None;
    double frameTime = 0.0;
};
