/*
 * Keeps one live interface controller in a static pointer and routes requests from elsewhere to
 * the panels and widgets linked on it. Hooks run at start, on a zoom toggle and each frame, so
 * higher systems add behaviour without being included here. Linked widgets may be null: a missing
 * one is skipped or logged, and the screen transition still runs its callbacks without its layer.
 */
#include "core/UIController.h"

#include "core/GameManager.h"
#include "core/ui/NotiNoAds.h"
#include "core/ui/Transition.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

UIController* UIController::i = nullptr;

// Built on first call, so another file can register during its own static initialisation whatever
// the link order. The two hooks below work alike.
Hook<void(UIController&)>& UIController::OnStart() {
    static Hook<void(UIController&)> hook;
    return hook;
}
Hook<void(UIController&)>& UIController::OnZoom() {
    static Hook<void(UIController&)> hook;
    return hook;
}
Hook<void(UIController&)>& UIController::OnFrame() {
    static Hook<void(UIController&)> hook;
    return hook;
}

void UIController::Awake() {
    // A second controller destroys its own object and leaves before touching the button, so the
    // first one stays current.
    if (i && i != this) {
        duplicate = true;
        world()->Destroy(gameObject());
        return;
    }
    i = this;
    if (btnZoom) btnZoom->onClick.AddListener([this] { ZoomButton(); });
}

void UIController::Start() {
    // The stick is built with the hero, after the hub.
    OnStart()(*this);
}

void UIController::OnDestroy() {
    // Only the instance that holds the pointer clears it; a rejected duplicate going away must not
    // unhook the live controller.
    if (!duplicate && i == this) i = nullptr;
}

void UIController::Notification(const std::string& text) {
    if (!NotiNoAds || !MainUI) {
        Log::Warning("[ui] no notification pop-up or main layer; notification: {}", text);
        return;
    }
    GameObject* popup = world()->Instantiate(NotiNoAds, MainUI->transform());
    // The leading :: is needed because the member template NotiNoAds hides the component class of
    // the same name.
    auto* noti = popup ? popup->GetComponent<::NotiNoAds>() : nullptr;
    if (!noti) {
        Log::Error("[ui] notification template '{}' has no NotiNoAds component", NotiNoAds.name);
        // Without its component the pop-up would stay under MainUI with no text set, so it is
        // removed.
        if (popup) world()->Destroy(popup);
        return;
    }
    noti->Show(text);
}

void UIController::Notify(const std::string& text) {
    if (i)
        i->Notification(text);
    else
        Log::Warning("[ui] no interface controller; notification: {}", text);
}

void UIController::TeleportToAnotherLocationTransition(std::function<void()> closed,
                                                       std::function<void()> opened) {
    if (transition) {
        transition->StartTransition(std::move(closed), std::move(opened));
        return;
    }
    Log::Error("[ui] no transition layer; the world is swapped uncovered");
    // With no layer both callbacks run at once, closed before opened, so the caller's swap still
    // happens. Either may be empty.
    if (closed) closed();
    if (opened) opened();
}

void UIController::ZoomButton() {
    // Flipped first, because the hook and RefreshZoomPicture below read the new value.
    isZoom = !isZoom;
    if (isZoom) {
        GameManager* gm = GameManager::i;
        GameObject* hero = gm ? GameManager::PlayerObject()(*gm) : nullptr;
        // Falls back to the tag when there is no game manager or it yields no hero.
        if (!hero) hero = world()->FindWithTag("Player");
        if (targetZoom && hero) targetZoom->SetPosition(hero->transform()->position());
        // Must be read before the panel is hidden: it decides whether leaving the overview reopens
        // the panel.
        isInTrain = uiTrain && uiTrain->activeSelf();
        if (uiTrain) uiTrain->SetActive(false);
    } else if (isInTrain && uiTrain) {
        uiTrain->SetActive(true);
    }
    OnZoom()(*this);
    if (cameraZoom) cameraZoom->SetActive(isZoom);
    if (overviewPan) overviewPan->SetActive(isZoom);
    if (top) top->SetActive(!isZoom);
    RefreshZoomPicture();
}

void UIController::RefreshZoomPicture() {
    if (!btnZoom) return;
    auto* picture = btnZoom->GetComponent<Image>();
    const SpritePtr& sprite = sprZoom[isZoom ? 0 : 1];
    // An empty sprite slot leaves the current picture in place.
    if (picture && sprite) picture->SetSprite(sprite);
}

GameObject* UIController::PanelOf(TypeUI type) const {
    switch (type) {
        case TypeUI::battleGround:
            return uIEnterBattleRoyale;
        case TypeUI::iO:
            return uIEnterIO;
        case TypeUI::slap:
            return uIEnterSlap;
        case TypeUI::boss:
            return uIEnterBoss;
        case TypeUI::shop:
            return uiShop;
    }
    // Reached by a value outside the cases above, such as a cast integer; callers see the same
    // null as for an unregistered panel.
    return nullptr;
}

void UIController::Update() {
    OnFrame()(*this);
}
