#include "services/AdManager.h"

#include "core/GameManager.h"
#include "core/data/DataController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/PlatformServices.h"
#include "services/AdCardView.h"
#include "services/AnalyticManager.h"
#include "services/MaxManager.h"

AdManager* AdManager::instance = nullptr;

namespace {
constexpr float kCountdownSeconds = 6.0f;
// The automatic interstitial carries no placement; its analytics event gets this name.
constexpr const char* kAutoInterEvent = "inter_auto";
}  // namespace

void AdManager::Awake() {
    if (instance && instance != this) {
        duplicate = true;
        world()->Destroy(gameObject());
        return;
    }
    instance = this;
    world()->DontDestroyOnLoad(gameObject());
    mediation = GetComponent<MaxManager>();
    if (!mediation) mediation = gameObject()->AddComponent<MaxManager>();
    mediation->isTest = isTest;
}

void AdManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool AdManager::Cheating() {
    return GameManager::i && GameManager::i->CheatActivated;
}

Config_Time AdManager::CurrentConfig() {
    if (AnalyticManager::i) return AnalyticManager::i->config_Time;
    if (DataController::TablesLoaded()) return DataController::Tables().config_Time;
    return Config_Time{};
}

void AdManager::Start() {
    SetTime();
    PlatformServices* s = PlatformServices::Current();
    if (!s) {
        Log::Warning("[ads] no outside services; adverts are unavailable");
        return;
    }
    if (auto* local = dynamic_cast<LocalAdNetwork*>(s->mediation.get()))
        gameObject()->AddComponent<AdCardView>()->network = local;
    Ref<AdManager> self(this);
    focusSubscription = Application::FocusChanged().Subscribe([self](const bool& focused) {
        if (self) self->OnFocus(focused);
    });
    if (s->attribution) s->attribution->Start();
    if (!s->consent) {
        InitMediation();
        return;
    }
    s->consent->RequestConsentInfoUpdate([self, s](const std::string& error) {
        if (!self) return;
        if (!error.empty()) {
            Log::Warning("[ads] consent update failed: " + error);
            self->InitMediation();
            return;
        }
        s->consent->LoadAndShowConsentFormIfRequired([self, s, error](const std::string& formError) {
            if (!self) return;
            if (!formError.empty()) {
                Log::Warning("[ads] consent form failed: " + formError +
                             (error.empty() ? "" : " (" + error + ")"));
                self->InitMediation();
            } else if (s->consent->CanRequestAds()) {
                self->InitMediation();
            }
        });
    });
}

void AdManager::InitMediation() {
    if (mediation) mediation->Init();
}

void AdManager::OnFocus(bool focused) {
    if (focused && canShowOpenAd) ShowOpen();
}

void AdManager::Resume() {
    GameManager::isPausing = false;
    Time::SetTimeScale(1.0f);
    if (World* w = World::Current())
        if (auto* audio = w->GetSystem<AudioSystem>()) audio->SetMasterVolume(1.0f);
}

void AdManager::PauseGame() {
    GameManager::isPausing = true;
}

void AdManager::SetTime() {
    Config_Time c = CurrentConfig();
    currentTimeInter = c.time_inter;
    currentTimeInterAfk = c.time_inter_afk;
    currentTimeInterBtn = c.time_inter_btn;
}

AdManager::Chains AdManager::MakeChains(std::function<void()> complete, std::function<void()> fail,
                                        const std::string& placement, bool rewarded) {
    Ref<AdManager> self(this);
    Chains chains;
    chains.complete = [self, complete, placement, rewarded] {
        if (complete) complete();
        Resume();
        if (!self) return;
        self->SetTime();
        self->Invoke(&AdManager::AllowOpenAd, 0.5f);
        if (AnalyticManager::i) {
            if (rewarded)
                AnalyticManager::i->LogEventAdsReward();
            else
                AnalyticManager::i->LogEventAdsInter();
            AnalyticManager::i->LogEventContent(placement.empty() && !rewarded ? kAutoInterEvent : placement);
        }
    };
    // The two kinds reset the timers and resume in the opposite order; neither order is visible in play.
    chains.fail = [self, fail, rewarded] {
        if (fail) fail();
        if (rewarded) Resume();
        if (self) self->SetTime();
        if (!rewarded) Resume();
        if (self) self->Invoke(&AdManager::AllowOpenAd, 0.5f);
    };
    return chains;
}

void AdManager::ShowInter(std::function<void()> complete, std::function<void()> fail,
                          const std::string& placement) {
    if (currentTimeInterBtn > 0.0f) return;
    Request(MakeChains(std::move(complete), std::move(fail), placement, false), placement, false);
}

void AdManager::ShowReward(std::function<void()> complete, std::function<void()> fail,
                           const std::string& placement) {
    Request(MakeChains(std::move(complete), std::move(fail), placement, true), placement, true);
}

void AdManager::Request(Chains chains, const std::string& placement, bool rewarded) {
    canShowOpenAd = false;
    GameManager::isPausing = true;
    if (Cheating()) {
        chains.complete();
        return;
    }
    if (!mediation) {
        chains.fail();
        return;
    }
    if (rewarded)
        mediation->ShowRewarded(chains.complete, chains.fail, placement);
    else
        mediation->ShowInterstitial(chains.complete, chains.fail, placement);
}

void AdManager::ShowBanner() {
    if (mediation) mediation->ShowBanner();
}

void AdManager::HideBanner() {
    if (mediation) mediation->HideBanner();
}

void AdManager::ShowOpen() {
    if (Cheating()) return;
    if (mediation) mediation->ShowAppOpen();
}

void AdManager::UpdatePacing(float deltaTime, bool isPressing) {
    if (currentTimeInter >= kCountdownSeconds) currentTimeInter -= deltaTime;
    if (isPressing)
        currentTimeInterAfk = CurrentConfig().time_inter_afk;
    else if (currentTimeInterAfk >= kCountdownSeconds)
        currentTimeInterAfk -= deltaTime;
    if (currentTimeInterBtn > 0.0f) currentTimeInterBtn -= deltaTime;
}

bool AdManager::ShouldShowCountdown(CurrentMiniGame mode) const {
    bool due = currentTimeInter < kCountdownSeconds || currentTimeInterAfk < kCountdownSeconds;
    bool place = mode == CurrentMiniGame::None || mode == CurrentMiniGame::IO;
    return due && place && CheckCanShowInterBtn();
}
