/*
 * Registers a start hook that, outside the editor, creates one updater object and runs its
 * coroutine: ask the store, start a flexible update, then complete it. The static pointers are
 * shared state: later getInstance calls return the same component until OnDestroy clears them.
 */
#include "services/InAppUpdate.h"

#include "core/GameManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/PlatformServices.h"

InAppUpdate* InAppUpdate::Instance = nullptr;
GameObject* InAppUpdate::updateObj = nullptr;

namespace {
// The game's start checks for an update, except in the editor.
void CheckAtStart(GameManager&) {
    if (!DeviceInfo::IsEditor()) InAppUpdate::getInstance();
}
// Registers during static initialisation, so nothing has to call into this code to install the
// hook.
const Hook<void(GameManager&)>::Registration checkAtStart(GameManager::OnStart(), &CheckAtStart);
}  // namespace

InAppUpdate* InAppUpdate::getInstance() {
    if (Instance) return Instance;
    World* w = World::Current();
    if (!w) return nullptr;
    updateObj = w->CreateGameObject("InAppUpdateScript");
    w->DontDestroyOnLoad(updateObj);
    Instance = updateObj->AddComponent<InAppUpdate>();
    PlatformServices* s = PlatformServices::Current();
    // Set before the coroutine starts, since CheckForUpdate ends at once on a null service.
    Instance->appUpdateManager = s ? s->appUpdate.get() : nullptr;
    Instance->StartCoroutine(Instance->CheckForUpdate());
    return Instance;
}

void InAppUpdate::OnDestroy() {
    // Only the registered instance clears the pointers; destroying another copy leaves them alone.
    if (Instance == this) {
        Instance = nullptr;
        updateObj = nullptr;
    }
}

Routine InAppUpdate::CheckForUpdate() {
    if (!appUpdateManager) co_return;
    AppUpdateInfoResult info = co_await Await(appUpdateManager->GetAppUpdateInfo());
    if (!info.isSuccessful) {
        Log::Debug("[update] appUpdateInfoOperation.Error");
        Log::Debug("[update] {}", info.error);
        co_return;
    }
    Log::Debug("[update] appUpdateInfoOperation.IsSuccessful");
    bool started = co_await Await(appUpdateManager->StartFlexibleUpdate());
    if (started) co_await Await(appUpdateManager->CompleteUpdate());
}
