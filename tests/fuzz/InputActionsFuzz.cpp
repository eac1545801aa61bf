// The input-action asset on damaged text. Read leniently, a bad action or binding is left out and the rest
// works; read strictly, as start-up does, the first fault is a DataError. Whatever loads is enabled in a
// world, driven by a key press, a stick push and a tap for a few frames, and disabled again.
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/json/JsonFaults.h"
#include "platform/runtime/World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = Fuzz::Text(data, size);

    JsonFaults strict(JsonFaults::Mode::StopAtFirst);
    try {
        InputActionAsset::Parse(text, "fuzz", strict);
    } catch (const DataError& e) {
        Fuzz::Check(e.file() == "fuzz", "a strict read's fault does not name its source");
    }

    // The world outlives the asset, whose actions it holds while they are enabled.
    World world;
    world.MakeCurrent();
    InputSystem& input = InputSystem::Of(world);
    JsonFaults lenient(JsonFaults::Mode::Gather);
    auto asset = InputActionAsset::Parse(text, "fuzz", lenient);
    Fuzz::Check(asset != nullptr, "a lenient read gave no asset");
    for (const auto& fault : lenient.list())
        Fuzz::Check(fault.file() == "fuzz", "a lenient read's fault does not name its source");

    asset->SetInputSystem(&input);
    asset->Enable();
    input.FeedKey("w", true);
    input.FeedGamepadStick(GamepadStick::Left, {0.5f, -1.0f});
    input.FeedTouch(1, TouchPhase::Began, {10, 20});
    world.Step(1.0f / 60);
    input.FeedKey("w", false);
    input.FeedTouch(1, TouchPhase::Ended, {10, 20});
    world.Step(1.0f / 60);
    for (const auto& map : asset->actionMaps())
        for (const auto& action : map->actions()) {
            action->IsPressed();
            action->WasPerformedThisFrame();
        }
    asset->Disable();
    return 0;
}
