/*
 * Runs the load of the scene after the active one side by side with a tween that fills the bar,
 * and lets the end of the tween, not of the load, activate the scene and call OnFilled.
 */
#include "core/Loading.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

Hook<void()>& Loading::OnFilled() {
    static Hook<void()> hook;
    return hook;
}

void Loading::Start() {
    World* w = world();
    std::string next = w->SceneNameAt(w->activeSceneBuildIndex() + 1);
    if (next.empty()) {
        Log::Error("[loading] no scene follows '{}'", w->activeSceneName());
        return;
    }
    operation = w->LoadSceneAsync(next);
    // Held back before the tween starts, so a load that is ready early still waits for the full
    // bar.
    operation->allowSceneActivation = false;
    if (fillBar) fillBar->SetFillAmount(0.0f);
    Ref<Loading> self(this);
    Tween::Value(0.0f, 1.0f, kSeconds,
                 [self](float v) {
                     if (self && self->fillBar) self->fillBar->SetFillAmount(v);
                 })
        .SetTarget(this)
        .OnComplete([self] {
            if (!self || !self->operation) return;
            self->operation->allowSceneActivation = true;
            OnFilled()();
        });
    StartCoroutine(LoadGame());
}

Routine Loading::LoadGame() {
    // The coroutine's own shared pointer keeps the operation alive while it waits.
    auto op = operation;
    while (!op->isDone)
        co_await NextFrame();
}
