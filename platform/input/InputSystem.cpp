/*
 * Gathers input between frames and applies it to the registered actions once per frame.
 * HandleSdlEvent translates SDL events into the Feed methods, which can also be called directly;
 * these only queue control values and pointer events. PreUpdate then takes the queue in order,
 * stores changed values through Apply, and tells the actions bound to each changed path. What
 * ReadValue returns therefore changes only during PreUpdate, not when something is fed. Paths in
 * the queue and in the stored values are canonical, because other code looks them up without
 * folding case again.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputAction.h"
#include "platform/input/InputControls.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

// Worn sticks never rest exactly at the centre; deflections inside the inner radius read as zero and the
// rest is stretched so the outer radius reads as full.
constexpr float kStickInner = 0.125f;
constexpr float kStickOuter = 0.925f;

// Works on the length of the whole stick vector, not on each axis, so the direction is kept. A raw
// (0.525, 0) is 0.4 past the inner radius out of a span of 0.8 and reads (0.5, 0). The early
// return also keeps a centred stick from dividing by zero.
Vector2 DeadZone(Vector2 raw) {
    const float m = raw.magnitude();
    if (m <= kStickInner) return {};
    const float scaled = std::min(1.0f, (m - kStickInner) / (kStickOuter - kStickInner));
    return raw * (scaled / m);
}

// Names must match the gamepad table in InputControls, because FeedGamepadButton sends them
// through Canonical, where a misspelt one would be dropped with a warning. Null marks a button
// that has no control, and HandleSdlEvent then ignores it.
const char* ControllerButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B:
            return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X:
            return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y:
            return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "select";
        case SDL_CONTROLLER_BUTTON_START:
            return "start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "leftStickPress";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "rightStickPress";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "leftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "rightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "dpad/up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "dpad/down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "dpad/left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "dpad/right";
        default:
            return nullptr;
    }
}

// SDL's range is lopsided: -32768 / 32767 falls just below -1, so the clamp is needed.
float Axis(Sint16 v) {
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

InputSystem::InputSystem() = default;

InputSystem::~InputSystem() {
    for (InputAction* a : actions)
        a->Detach();
    actions.clear();
    // Controllers are closed while their subsystem is still running. The subsystem is shut down
    // only if EnableSdlGamepads started it, since SDL counts each start.
    for (SDL_GameController* pad : gamepads)
        SDL_GameControllerClose(pad);
    if (gamepadSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Adds the system to the world on first use, so callers needn't set it up. Current goes through
// here too and gives null only when there is no current world.
InputSystem& InputSystem::Of(World& world) {
    if (auto* s = world.GetSystem<InputSystem>()) return *s;
    return world.AddSystem<InputSystem>();
}

InputSystem* InputSystem::Current() {
    World* w = World::Current();
    return w ? &Of(*w) : nullptr;
}

// ---- queueing

void InputSystem::Push(std::string canonicalPath, Vector2 value) {
    Queued q;
    q.path = std::move(canonicalPath);
    q.value = value;
    queue.push_back(std::move(q));
}

void InputSystem::PushPointer(PointerEventKind kind, PointerType type, int id, Vector2 position,
                              Vector2 delta) {
    Queued q;
    q.kind = Queued::Kind::Pointer;
    q.pointer = {kind, type, id, position, delta};
    queue.push_back(std::move(q));
}

void InputSystem::QueueValue(std::string_view path, Vector2 value) {
    std::string why;
    auto canonical = InputControls::Canonical(path, &why);
    if (!canonical) {
        // insert reports true only the first time, so a path fed every frame with the same mistake
        // logs a single warning. The change itself is dropped each time.
        if (warnedPaths.insert(std::string(path)).second)
            Log::Warning("[input] control change dropped: {}", why);
        return;
    }
    Push(std::move(*canonical), value);
}

void InputSystem::FeedKey(std::string_view key, bool down) {
    QueueValue("<keyboard>/" + std::string(key), down ? 1.0f : 0.0f);
}

// mouseDelta grows over all moves since the last PreUpdate, and the running total is what gets
// queued. Two moves of 3 and 4 queue 3 and then 7, so the frame ends on the full 7; queueing the
// steps alone would end it on 4. The pointer event carries just its own step.
void InputSystem::FeedMouseMove(Vector2 position) {
    const Vector2 d = position - mousePosition;
    mousePosition = position;
    mouseDelta += d;
    pointerPosition = position;
    pointerDelta += d;
    Push("<mouse>/position", position);
    Push("<mouse>/delta", mouseDelta);
    Push("<pointer>/position", position);
    Push("<pointer>/delta", pointerDelta);
    PushPointer(PointerEventKind::Move, PointerType::Mouse, -1, position, d);
}

void InputSystem::FeedMouseButton(MouseButton button, bool down) {
    const float v = down ? 1.0f : 0.0f;
    const PointerEventKind kind = down ? PointerEventKind::Down : PointerEventKind::Up;
    // Only the left button also drives the two "press" controls. The ids keep mouse buttons apart
    // from each other and from other pointers: -1 to -3 here, -10 for the pen, and 0 upwards for
    // fingers.
    switch (button) {
        case MouseButton::Left:
            Push("<mouse>/leftbutton", {v, 0.0f});
            Push("<mouse>/press", {v, 0.0f});
            Push("<pointer>/press", {v, 0.0f});
            PushPointer(kind, PointerType::Mouse, -1, mousePosition, {});
            break;
        case MouseButton::Right:
            Push("<mouse>/rightbutton", {v, 0.0f});
            PushPointer(kind, PointerType::Mouse, -2, mousePosition, {});
            break;
        case MouseButton::Middle:
            Push("<mouse>/middlebutton", {v, 0.0f});
            PushPointer(kind, PointerType::Mouse, -3, mousePosition, {});
            break;
    }
}

void InputSystem::FeedMouseScroll(Vector2 scroll) {
    // Summed for the same reason as the mouse delta: the last queued value must hold the scroll of
    // the whole frame.
    scrollSum += scroll;
    Push("<mouse>/scroll", scrollSum);
}

// Follows each finger from Began to Ended or Cancelled. The first finger down is the primary one,
// and it alone drives the touchscreen and pointer controls; every tracked finger gets pointer
// events. When the primary lifts, no finger already down takes over: the role waits for the next
// one that begins.
void InputSystem::FeedTouch(int64_t finger, TouchPhase phase, Vector2 position) {
    auto slot = fingerSlots.find(finger);
    if (phase == TouchPhase::Began) {
        if (slot != fingerSlots.end()) return;  // already down
        // Takes the lowest free id, so ids stay small and are used again. With 0 and 2 taken, the
        // new finger gets 1.
        int id = 0;
        while (std::any_of(fingerSlots.begin(), fingerSlots.end(),
                           [id](const auto& f) { return f.second == id; }))
            ++id;
        fingerSlots[finger] = id;
        fingerPositions[finger] = position;
        if (!hasPrimaryFinger) {
            hasPrimaryFinger = true;
            primaryFinger = finger;
            pointerPosition = position;
            Push("<touchscreen>/position", position);
            Push("<touchscreen>/press", {1.0f, 0.0f});
            Push("<pointer>/position", position);
            Push("<pointer>/press", {1.0f, 0.0f});
        }
        PushPointer(PointerEventKind::Down, PointerType::Touch, id, position, {});
        return;
    }
    // Without this check, fingerPositions below would create an entry at its default position and
    // give a false jump as the delta.
    if (slot == fingerSlots.end()) return;  // a finger we never saw go down
    const int id = slot->second;
    const Vector2 d = position - fingerPositions[finger];
    fingerPositions[finger] = position;
    const bool primary = hasPrimaryFinger && finger == primaryFinger;
    // Runs for lifting as well as moving, and before the press is cleared, so actions see the
    // final position while the press still counts as held.
    if (primary) {
        touchDelta += d;
        pointerDelta += d;
        pointerPosition = position;
        Push("<touchscreen>/position", position);
        Push("<touchscreen>/delta", touchDelta);
        Push("<pointer>/position", position);
        Push("<pointer>/delta", pointerDelta);
    }
    if (phase == TouchPhase::Moved) {
        PushPointer(PointerEventKind::Move, PointerType::Touch, id, position, d);
        return;
    }
    // Any phase that gets here ends the touch, so a cancelled touch releases just like a normal
    // one.
    if (primary) {
        Push("<touchscreen>/press", {});
        Push("<pointer>/press", {});
        hasPrimaryFinger = false;
    }
    PushPointer(PointerEventKind::Up, PointerType::Touch, id, position, d);
    fingerSlots.erase(slot);
    fingerPositions.erase(finger);
}

// Handles hovering, moving and tip changes in one call. Position and delta are queued first, so a
// press is applied when the pen's new position is already in place.
void InputSystem::FeedPen(bool down, Vector2 position) {
    const Vector2 d = position - penPosition;
    penPosition = position;
    penDelta += d;
    pointerDelta += d;
    pointerPosition = position;
    Push("<pen>/position", position);
    Push("<pen>/delta", penDelta);
    Push("<pointer>/position", position);
    Push("<pointer>/delta", pointerDelta);
    PointerEventKind kind = PointerEventKind::Move;
    // Only a change of the tip state queues a press or release; repeated calls with the same state
    // are plain moves.
    if (down != penDown) {
        penDown = down;
        const Vector2 v{down ? 1.0f : 0.0f, 0.0f};
        Push("<pen>/tip", v);
        Push("<pen>/press", v);
        Push("<pointer>/press", v);
        kind = down ? PointerEventKind::Down : PointerEventKind::Up;
    }
    PushPointer(kind, PointerType::Pen, -10, position, d);
}

// Passes the value on as given. The dead zone is applied in HandleSdlEvent, so a caller that feeds
// sticks directly has to apply its own.
void InputSystem::FeedGamepadStick(GamepadStick stick, Vector2 value) {
    Push(stick == GamepadStick::Left ? "<gamepad>/leftstick" : "<gamepad>/rightstick", value);
}

// A direction button feeds two controls: its own, such as "dpad/up", and the combined "dpad"
// vector.
void InputSystem::FeedGamepadButton(std::string_view control, bool down) {
    QueueValue("<gamepad>/" + std::string(control), down ? 1.0f : 0.0f);
    static constexpr const char* kDirections[] = {"dpad/up", "dpad/down", "dpad/left", "dpad/right"};
    for (int i = 0; i < 4; ++i) {
        if (control == kDirections[i]) {
            dpad[i] = down;
            // The flags are in the order up, down, left, right. Up and right together give (1, 1),
            // which isn't shortened to unit length; left and right together cancel to 0.
            Push("<gamepad>/dpad", {(dpad[3] ? 1.0f : 0.0f) - (dpad[2] ? 1.0f : 0.0f),
                                    (dpad[0] ? 1.0f : 0.0f) - (dpad[1] ? 1.0f : 0.0f)});
        }
    }
}

void InputSystem::FeedGamepadTrigger(bool left, float value) {
    Push(left ? "<gamepad>/lefttrigger" : "<gamepad>/righttrigger", {std::clamp(value, 0.0f, 1.0f), 0.0f});
}

// Queues the release instead of applying it, so presses queued earlier in the frame are still seen
// before they are undone. The stored values are cleared when PreUpdate reaches the marker.
void InputSystem::ReleaseAll() {
    // Touches and the pen end as well, so the interface sees every press released.
    std::vector<std::pair<int64_t, Vector2>> fingers(fingerPositions.begin(), fingerPositions.end());
    // Walks a copy, because FeedTouch erases the finger from the map. Passing the last known
    // position makes the final step zero.
    for (const auto& [finger, at] : fingers)
        FeedTouch(finger, TouchPhase::Cancelled, at);
    if (penDown) FeedPen(false, penPosition);
    // These flags and the raw sticks live outside the stored values, so the marker doesn't reach
    // them. Left set, an old direction would be mixed into the next button or axis event.
    for (bool& d : dpad)
        d = false;
    rawSticks[0] = rawSticks[1] = {};
    Queued q;
    q.kind = Queued::Kind::ReleaseAll;
    queue.push_back(std::move(q));
}

// ---- SDL

void InputSystem::SetScreenSize(int width, int height) {
    // Sizes of zero are ignored, so the last usable size stays in force.
    if (width > 0 && height > 0) screen = {static_cast<float>(width), static_cast<float>(height)};
}

// SDL reports positions in window units from the top-left corner; these become pixels from the
// bottom left. In an 800x600 window drawn at 1600x1200 pixels, (100, 50) becomes (200, 1100). If
// the window or its size can't be had, the scale is 1 and the last screen height is used.
Vector2 InputSystem::FromSdl(uint32_t windowId, float x, float y, Vector2* scale) const {
    float sx = 1.0f, sy = 1.0f, height = screen.y;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        if (w > 0 && h > 0 && pw > 0 && ph > 0) {
            sx = static_cast<float>(pw) / static_cast<float>(w);
            sy = static_cast<float>(ph) / static_cast<float>(h);
            height = static_cast<float>(ph);
        }
    }
    if (scale) *scale = {sx, sy};
    return {x * sx, height - y * sy};
}

// Can be called again: the subsystem is started once, and OpenGamepad skips controllers that are
// already open. After a failed start the next call tries again.
void InputSystem::EnableSdlGamepads() {
    if (!gamepadSubsystem) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning("[input] game controllers unavailable: {}", SDL_GetError());
            return;
        }
        gamepadSubsystem = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenGamepad(i);
}

void InputSystem::OpenGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // Compares instance ids, since a device index can come to mean another controller when devices
    // are plugged or pulled. The same controller may arrive both from the scan in
    // EnableSdlGamepads and from an SDL added event.
    for (SDL_GameController* pad : gamepads)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        gamepads.push_back(pad);
        const char* name = SDL_GameControllerName(pad);
        Log::Debug("[input] game controller connected: {}", (name ? name : "?"));
    }
}

// Returns true for input events even when they are ignored, such as a key that has no control.
// Window events return false even when they were acted on here.
bool InputSystem::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;
            if (const char* key = InputControls::KeyOfScancode(e.key.keysym.scancode))
                FeedKey(key, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. Those are dropped here and below, or
            // each touch would count a second time as a mouse.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            FeedMouseMove(
                FromSdl(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const Vector2 at =
                FromSdl(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // Moves the mouse first if the click came from elsewhere, because FeedMouseButton
            // takes its position from mousePosition.
            if (!(at == mousePosition)) FeedMouseMove(at);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) FeedMouseButton(MouseButton::Left, down);
            if (e.button.button == SDL_BUTTON_RIGHT) FeedMouseButton(MouseButton::Right, down);
            if (e.button.button == SDL_BUTTON_MIDDLE) FeedMouseButton(MouseButton::Middle, down);
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            FeedMouseScroll({e.wheel.preciseX, e.wheel.preciseY});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 of the window, from its top-left corner.
            Vector2 size = screen;
            if (SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID)) {
                int pw = 0, ph = 0;
                SDL_GetWindowSizeInPixels(window, &pw, &ph);
                if (pw > 0 && ph > 0) size = {static_cast<float>(pw), static_cast<float>(ph)};
            }
            // Flips y to count from the bottom: in a window 1000 pixels high, SDL's 0.25 becomes
            // 750.
            const Vector2 at{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            FeedTouch(static_cast<int64_t>(e.tfinger.fingerId), phase, at);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here SDL's "which" is a device index, while in the removed event below it is an
            // instance id; the two can't be swapped.
            OpenGamepad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            for (auto it = gamepads.begin(); it != gamepads.end(); ++it) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    gamepads.erase(it);
                    break;
                }
            }
            // A pulled controller must not leave the hero running.
            ReleaseAll();
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const float v = Axis(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    rawSticks[0].x = v;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    rawSticks[0].y = -v;
                    break;  // SDL's y points down
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    rawSticks[1].x = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    rawSticks[1].y = -v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    FeedGamepadTrigger(true, v);
                    return true;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    FeedGamepadTrigger(false, v);
                    return true;
                default:
                    return true;
            }
            // Each event carries one axis, so the other comes from rawSticks. The raw values are
            // kept because the dead zone needs the full vector; stretching a value already
            // stretched would distort it.
            const bool left =
                e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
            FeedGamepadStick(left ? GamepadStick::Left : GamepadStick::Right,
                             DeadZone(rawSticks[left ? 0 : 1]));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = ControllerButtonName(e.cbutton.button))
                FeedGamepadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) {
                    int pw = 0, ph = 0;
                    SDL_GetWindowSizeInPixels(window, &pw, &ph);
                    SetScreenSize(pw, ph);
                } else {
                    SetScreenSize(e.window.data1, e.window.data2);
                }
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never reach us.
                ReleaseAll();
            }
            return false;
        default:
            return false;
    }
}

// ---- applying

Vector2 InputSystem::ReadValue(std::string_view path) const {
    std::string key(path);
    auto it = values.find(key);
    // Tries the path as given first, which spares canonical callers the conversion. An unknown
    // path and a control that hasn't changed yet both read as zero.
    if (it == values.end()) {
        auto canonical = InputControls::Canonical(path);
        if (!canonical) return {};
        it = values.find(*canonical);
        if (it == values.end()) return {};
    }
    return it->second;
}

void InputSystem::Register(InputAction* action) {
    action->system = this;
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) actions.push_back(action);
    // A control already held when the action is registered produces no change to report, so the
    // action is checked against the stored values in the next PreUpdate.
    if (action->initialStateCheck() || action->type() == InputActionType::Value)
        pendingChecks.push_back(action);
    indexDirty = true;
}

void InputSystem::Unregister(InputAction* action) {
    std::erase(actions, action);
    std::erase(pendingChecks, action);
    action->system = nullptr;
    indexDirty = true;
}

// Maps each path to the actions and binding numbers that listen to it. It runs lazily, on the
// first changed value after actions were added or removed, so enabling many at once costs one
// rebuild.
void InputSystem::RebuildIndex() {
    index.clear();
    for (InputAction* a : actions) {
        const auto& bindings = a->bindings();
        for (size_t b = 0; b < bindings.size(); ++b) {
            if (bindings[b].isComposite()) {
                for (const InputBindingPart& p : bindings[b].parts)
                    index[p.path].push_back({a, static_cast<int>(b)});
            } else {
                index[bindings[b].path].push_back({a, static_cast<int>(b)});
            }
        }
    }
    // A composite with two parts on one control is told once.
    for (auto& [path, list] : index)
        list.erase(std::unique(list.begin(), list.end()), list.end());
    indexDirty = false;
}

namespace {
// A stick pushed past this (or any press) counts as the player using that device.
constexpr float kDeliberateInput = 0.3f;
}  // namespace

// Stores one value and reports it, but only if it differs from the stored one. A control not seen
// before starts at zero, so a first value of zero reports nothing. A release can't change the last
// used device, as its length is below the threshold.
void InputSystem::Apply(const std::string& path, Vector2 value) {
    Vector2& current = values[path];
    if (current == value) return;
    current = value;
    // Positions and deltas move without the player meaning anything (a mouse nudged on the desk).
    if (value.magnitude() >= kDeliberateInput && !path.ends_with("/position") && !path.ends_with("/delta") &&
        !path.ends_with("/scroll"))
        if (InputDeviceKind kind = DeviceKindOfPath(path); kind != InputDeviceKind::None)
            lastDeviceKind = kind;
    if (indexDirty) RebuildIndex();
    auto it = index.find(path);
    if (it == index.end()) return;
    const auto targets = it->second;  // handlers may enable or disable actions
    // Each target is looked up again before the call, since an earlier handler may have
    // unregistered it after the copy was made.
    for (const auto& [action, binding] : targets) {
        if (std::find(actions.begin(), actions.end(), action) != actions.end())
            action->ControlChanged(binding, path);
    }
}

// The order matters: last frame's movement is cleared, new actions are checked against held
// controls, and only then is new input applied.
void InputSystem::PreUpdate(World& world) {
    frameCount = world.time.frameCount;
    frameTime = world.time.unscaledTime;
    frameEvents.clear();
    std::vector<Queued> batch;
    // Takes the queue away before any handler runs. Input fed by a handler lands in the fresh
    // queue and waits for the next frame, and the sums reset below start over with it.
    batch.swap(queue);
    mouseDelta = pointerDelta = touchDelta = penDelta = scrollSum = {};

    // Deltas and scroll moved last frame read zero unless they move again.
    std::vector<std::string> moved;
    // Collected first because Apply writes to the map being walked. Clearing even a control that
    // is about to move again matters: two frames with the same delta of 5 would otherwise compare
    // equal, and the second would go unreported.
    for (const auto& [path, v] : values) {
        if (!(v == Vector2{}) && InputControls::Info(path)->resetsEachFrame) moved.push_back(path);
    }
    std::sort(moved.begin(), moved.end());  // the same order on every run
    for (const std::string& path : moved)
        Apply(path, {});

    // Swapped out so that an action registered during a check waits for the next frame. One
    // unregistered in the meantime is no longer in actions and is skipped.
    std::vector<InputAction*> checks;
    checks.swap(pendingChecks);
    for (InputAction* a : checks) {
        if (std::find(actions.begin(), actions.end(), a) != actions.end()) a->CheckInitialState();
    }

    for (const Queued& q : batch) {
        switch (q.kind) {
            case Queued::Kind::Value:
                Apply(q.path, q.value);
                break;
            case Queued::Kind::Pointer:
                // Pointer events don't go through Apply. They are kept in arrival order and stay
                // available until the next PreUpdate clears them.
                frameEvents.push_back(q.pointer);
                break;
            case Queued::Kind::ReleaseAll: {
                // Lets go of everything that can be held: buttons, axes, and the sticks and dpad.
                // Mouse, touch and pen positions stay, since a pointer doesn't jump to the corner
                // when it is released. Sorting gives handlers a fixed order, which the map
                // doesn't.
                std::vector<std::string> held;
                for (const auto& [path, v] : values) {
                    if (v == Vector2{}) continue;
                    const InputControlInfo info = *InputControls::Info(path);
                    if (info.kind != InputControlKind::Vector2 || path.starts_with("<gamepad>/"))
                        held.push_back(path);
                }
                std::sort(held.begin(), held.end());
                for (const std::string& path : held)
                    Apply(path, {});
                break;
            }
        }
    }
}
