/*
 * Sends interstitial and rewarded requests down one path: Request sets the pause flag and blocks
 * app-open adverts, then gives the mediation two callbacks from MakeChains that run the caller's
 * callback, resume play, reset the timers and allow app-open adverts again. Start goes through
 * consent, where a service for it exists, before the mediation is initialised. The hooks
 * registered here drive the pacing each frame, the banner and the app-open advert after loading.
 * The automatic interstitial starts as a due timer, which raises the countdown panel, which in
 * turn calls ShowInter.
 */
#include "services/AdManager.h"

#include "core/GameManager.h"
#include "core/Loading.h"
#include "core/TutorialController.h"
#include "core/UIController.h"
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
#include "services/CDInter.h"
#include "services/MaxManager.h"

AdManager* AdManager::instance = nullptr;

namespace {
constexpr float kCountdownSeconds = 6.0f;
// The automatic interstitial carries no placement; its analytics event gets this name.
constexpr const char* kAutoInterEvent = "inter_auto";

// The hub panel registry's frame, outside the tutorial: the pacing timers, then the automatic
// interstitial's countdown panel up exactly while it is due.
void RunPacingClock(UIController& ui) {
    AdManager* ads = AdManager::instance;
    if (!ads || TutorialController::isTutorial()) return;
    // Runs before the panel check, so the timers advance even when the hub has no countdown panel.
    ads->UpdatePacing(Time::deltaTime(), AdManager::PlayerPressing()());
    if (!ui.cdInter) return;
    CurrentMiniGame mode = GameManager::i ? GameManager::i->currentMiniGame : CurrentMiniGame::None;
    // Not while an advert is pending or a modal pause holds: a countdown under a showing advert would
    // request a second one over it and end the first one's pause early.
    bool show = !GameManager::isPausing && ads->ShouldShowCountdown(mode);
    // Hiding the panel before its count ends, for instance because a press has reset the idle
    // timer, kills its fill, so no interstitial is requested.
    if (ui.cdInter->gameObject()->activeSelf() != show) ui.cdInter->gameObject()->SetActive(show);
}

void ShowBannerAtStart(GameManager&) {
    if (AdManager::instance) AdManager::instance->ShowBanner();
}

void HideBannerForCheats(GameManager&) {
    if (AdManager::instance) AdManager::instance->HideBanner();
}

// The loading bar is full: the app-open advert.
void ShowOpenAfterLoading() {
    if (AdManager::instance) AdManager::instance->ShowOpen();
}

// The hooks can fire while no AdManager exists, which is why each handler tests instance for
// itself.
const Hook<void(UIController&)>::Registration pacingClock(UIController::OnFrame(), &RunPacingClock);
const Hook<void(GameManager&)>::Registration bannerAtStart(GameManager::OnStart(), &ShowBannerAtStart);
const Hook<void(GameManager&)>::Registration bannerOffForCheats(GameManager::OnCheatActivated(),
                                                                &HideBannerForCheats);
const Hook<void()>::Registration openAfterLoading(Loading::OnFilled(), &ShowOpenAfterLoading);
}  // namespace

Query<bool()>& AdManager::PlayerPressing() {
    // A function-local static is created on first use, so a registration made during another
    // file's static initialisation still finds it constructed.
    static Query<bool()> query(false);
    return query;
}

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
    // A duplicate destroyed by Awake must not clear the pointer to the surviving manager, hence
    // the comparison.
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
    // The analytics manager may not have parsed its pacing yet. It calls SetTime again once it
    // has, so the order of the two Start calls does not matter.
    SetTime();
    PlatformServices* s = PlatformServices::Current();
    if (!s) {
        Log::Warning("[ads] no outside services; adverts are unavailable");
        return;
    }
    // The cast gives null for any other mediation, so the card is added only when the local
    // network serves the adverts.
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
    // A failed consent update or a failed form still initialises the mediation. Only when both
    // succeed does CanRequestAds decide, and a false answer leaves the mediation uninitialised by
    // this flow. The callbacks may arrive after this manager is gone, so each tests self first.
    s->consent->RequestConsentInfoUpdate([self, s](const std::string& error) {
        if (!self) return;
        if (!error.empty()) {
            Log::Warning("[ads] consent update failed: {}", error);
            self->InitMediation();
            return;
        }
        s->consent->LoadAndShowConsentFormIfRequired([self, s, error](const std::string& formError) {
            if (!self) return;
            if (!formError.empty()) {
                if (error.empty())
                    Log::Warning("[ads] consent form failed: {}", formError);
                else
                    Log::Warning("[ads] consent form failed: {} ({})", formError, error);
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
    // canShowOpenAd stays false from a request until half a second after it ends, so focus
    // returning from a closing advert does not bring up an app-open advert on top.
    if (focused && canShowOpenAd) ShowOpen();
}

// Sets fixed values instead of restoring saved ones: time scale and master volume become 1
// whatever they were before the advert. Being static, it also works when the manager no longer
// exists.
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

// Wraps the caller's callbacks, either of which may be empty. Both chains hold a Ref because the
// advert can outlive the manager; in that case play still resumes, but the timers and the app-open
// flag are left alone.
AdManager::Chains AdManager::MakeChains(std::function<void()> complete, std::function<void()> fail,
                                        const std::string& placement, bool rewarded) {
    Ref<AdManager> self(this);
    Chains chains;
    chains.complete = [self, complete, placement, rewarded] {
        // The caller's callback runs before Resume, so it still sees GameManager::isPausing set.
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
            // The countdown panel passes an empty placement, which is logged as inter_auto; a
            // rewarded advert's placement is logged as it stands.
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
    // The gap holds back interstitials only; ShowReward does not check it. Returning before
    // Request leaves the pause flag and canShowOpenAd untouched, which matters because no chain
    // would run to undo them.
    if (currentTimeInterBtn > 0.0f) return;
    Request(MakeChains(std::move(complete), std::move(fail), placement, false), placement, false);
}

void AdManager::ShowReward(std::function<void()> complete, std::function<void()> fail,
                           const std::string& placement) {
    Request(MakeChains(std::move(complete), std::move(fail), placement, true), placement, true);
}

void AdManager::Request(Chains chains, const std::string& placement, bool rewarded) {
    // The chains undo both settings, so every path from here has to end in one of them or the game
    // stays paused.
    canShowOpenAd = false;
    GameManager::isPausing = true;
    // With cheats active the request completes at once without an advert, so the caller's reward
    // is paid and the analytics events are logged as usual.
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
    // App-open adverts bypass Request, so this method neither sets the pause flag nor resets the
    // timers.
    if (Cheating()) return;
    if (mediation) mediation->ShowAppOpen();
}

void AdManager::UpdatePacing(float deltaTime, bool isPressing) {
    // The timer stops at its first value below the threshold: 6.01 less a 0.02 frame gives 5.99,
    // which then stays until SetTime. The advert thus remains due while the mode or the button gap
    // holds the panel back.
    if (currentTimeInter >= kCountdownSeconds) currentTimeInter -= deltaTime;
    if (isPressing)
        currentTimeInterAfk = CurrentConfig().time_inter_afk;
    else if (currentTimeInterAfk >= kCountdownSeconds)
        currentTimeInterAfk -= deltaTime;
    if (currentTimeInterBtn > 0.0f) currentTimeInterBtn -= deltaTime;
}

bool AdManager::ShouldShowCountdown(CurrentMiniGame mode) const {
    // Either timer is enough, but the button gap must also have run out, since ShowInter would
    // refuse the request at the end of the count. A configured time below 6 is due straight after
    // a reset, leaving only the gap to wait for.
    bool due = currentTimeInter < kCountdownSeconds || currentTimeInterAfk < kCountdownSeconds;
    bool place = mode == CurrentMiniGame::None || mode == CurrentMiniGame::IO;
    return due && place && CheckCanShowInterBtn();
}
