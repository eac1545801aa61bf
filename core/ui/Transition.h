#pragma once
// The full-screen transition used when the hero is moved between the hub and an arena: a hole in a black
// cover shrinks to nothing, the caller swaps the world while the screen is covered, and the hole grows
// back. Everything runs on unscaled time, so it works while the game is paused.
#include <functional>

#include "platform/runtime/Component.h"
#include "platform/tween/Tween.h"

class RectTransform;

class Transition : public Component {
public:
    static constexpr float kOpenSize = 10000.0f;
    static constexpr float kCloseSeconds = 0.5f;
    static constexpr float kCoveredSeconds = 1.0f;
    static constexpr float kOpenSeconds = 0.5f;

    // The hole's shape (a mask); the cover under it is drawn only outside it.
    RectTransform* shape = nullptr;
    // Shown while the transition runs; this object when left empty.
    GameObject* layer = nullptr;

    // closed runs once the screen is covered; opened once it is uncovered again, after which the layer
    // hides. Starting again while one runs abandons the earlier one without its callbacks.
    void StartTransition(std::function<void()> closed, std::function<void()> opened);
    bool IsRunning() const { return running; }

private:
    void SetSize(float size);
    GameObject* Layer() const;
    Tween step;
    bool running = false;
};
