#pragma once
// The loading screen: a bar that always fills over 5 s while the game world loads with activation held
// back; when the bar is full the game world activates and the app-open advert is requested.
#include <memory>

#include "core/Hook.h"
#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/Component.h"

class Image;

class Loading : public Component {
public:
    static constexpr float kSeconds = 5.0f;
    Image* fillBar = nullptr;
    std::shared_ptr<AsyncOperation> operation;

    // The bar is full and the game world activates (the advert facade requests the app-open advert).
    static Hook<void()>& OnFilled();

    void Start() override;

private:
    Routine LoadGame();
};
