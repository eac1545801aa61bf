#pragma once
// The in-app update check: asks the platform store for a newer version and, when there is one, lets it
// download in the background and install. Start-up never waits for it.
#include "platform/runtime/Component.h"

class AppUpdateService;

class InAppUpdate : public Component {
public:
    static InAppUpdate* Instance;
    static GameObject* updateObj;
    AppUpdateService* appUpdateManager = nullptr;

    // Creates the updater on first use (in the current world) and starts its check.
    static InAppUpdate* getInstance();

    void OnDestroy() override;

private:
    Routine CheckForUpdate();
};
