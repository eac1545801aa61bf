#pragma once
// The one facade through which the game asks for adverts. Rewards are granted only in the completion
// callbacks; while an advert request is pending GameManager::isPausing is set. The facade survives world
// reloads.
#include <functional>
#include <string>

#include "core/CurrentMiniGame.h"
#include "core/Hook.h"
#include "core/data/Config_Time.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Subject.h"

class MaxManager;

class AdManager : public Component {
public:
    static AdManager* instance;

    MaxManager* mediation = nullptr;
    bool isTest = false;
    float currentTimeInter = 0.0f;
    float currentTimeInterAfk = 0.0f;
    float currentTimeInterBtn = 0.0f;
    bool canShowOpenAd = true;

    // `complete` runs after the advert closed; `fail` when none could be shown. Refused silently (neither
    // runs) while the gap timer runs.
    void ShowInter(std::function<void()> complete, std::function<void()> fail, const std::string& placement);
    // `complete` runs only when the reward was earned; `fail` when no advert could be shown.
    void ShowReward(std::function<void()> complete, std::function<void()> fail, const std::string& placement);
    void ShowBanner();
    void HideBanner();
    void ShowOpen();
    bool CheckCanShowInterBtn() const { return currentTimeInterBtn <= 0.0f; }
    void SetTime();
    static void Resume();
    static void PauseGame();

    // The pacing step the hub panel registry runs every frame outside the tutorial: the three timers.
    void UpdatePacing(float deltaTime, bool isPressing);
    // Whether the player is pressing the screen now (the input's press flag, which the pacing reads);
    // the input system registers the answer (see Hook.h), false while none is registered.
    static Query<bool()>& PlayerPressing();
    // Whether the automatic interstitial's countdown panel should be up now.
    bool ShouldShowCountdown(CurrentMiniGame mode) const;

    // The pacing in force: the analytics manager's when it exists, else the authored default.
    static Config_Time CurrentConfig();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Chains {
        std::function<void()> complete;
        std::function<void()> fail;
    };
    // The caller's callbacks followed by the facade's own steps, in the order adverts end.
    Chains MakeChains(std::function<void()> complete, std::function<void()> fail,
                      const std::string& placement, bool rewarded);
    void Request(Chains chains, const std::string& placement, bool rewarded);
    void AllowOpenAd() { canShowOpenAd = true; }
    void InitMediation();
    void OnFocus(bool focused);
    static bool Cheating();
    bool duplicate = false;
    Subscription focusSubscription;
};
