#pragma once
// The registry of the game's interface: the head-up groups and every panel, so that any component can
// show or hide a panel, post a notification, run the screen transition or toggle the overview. Every frame
// it runs what the advert facade registers: the pacing clock and the countdown panel.
#include <array>
#include <functional>
#include <string>

#include "core/Hook.h"
#include "core/ui/TypeUI.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Template.h"

class RectTransform;
class Button;
class CDInter;
class Transition;
class JoystickHandle;

class UIController : public Component {
public:
    static UIController* i;

    Template NotiNoAds;  // the notification pop-up; its root carries a NotiNoAds component
    RectTransform* MainUI = nullptr;
    JoystickHandle* control = nullptr;  // the movement stick
    GameObject* top = nullptr;
    GameObject* level = nullptr;
    GameObject* money = nullptr;
    GameObject* misson = nullptr;
    GameObject* stats = nullptr;
    GameObject* uiShop = nullptr;
    GameObject* uiTrain = nullptr;
    GameObject* uIMinigame = nullptr;
    GameObject* uIBooster = nullptr;
    GameObject* uiSettings = nullptr;
    GameObject* uIEnterVipZone = nullptr;
    GameObject* uIEndVipZone = nullptr;
    CDInter* cdInter = nullptr;
    Transition* transition = nullptr;
    Button* btnZoom = nullptr;
    GameObject* cameraZoom = nullptr;
    std::array<SpritePtr, 2> sprZoom;  // 0 while zoomed, 1 while not
    bool isZoom = false;
    Transform* targetZoom = nullptr;    // what the overview camera looks at
    GameObject* overviewPan = nullptr;  // the drag area that pans the overview, shown only in it
    bool isInTrain = false;
    GameObject* changeInfoUi = nullptr;
    // The arenas' entry panels, registered by each mode as it is built.
    GameObject* uIEnterBattleRoyale = nullptr;
    GameObject* uIEnterIO = nullptr;
    GameObject* uIEnterSlap = nullptr;
    GameObject* uIEnterBoss = nullptr;

    // A pop-up under MainUI; any number may be up at once.
    void Notification(const std::string& text);
    // Static form for callers that may run before or after the controller exists: logs the text instead.
    static void Notify(const std::string& text);
    void TeleportToAnotherLocationTransition(std::function<void()> closed, std::function<void()> opened);
    void ZoomButton();
    // The panel a hub marker of that kind opens; null when its mode has not registered one.
    GameObject* PanelOf(TypeUI type) const;

    // What the controller sets off in higher systems, which register with these (see Hook.h):
    // at start, the stick links itself as `control` when none was linked;
    static Hook<void(UIController&)>& OnStart();
    // on a zoom toggle, after isZoom changed: the stick hides while zoomed;
    static Hook<void(UIController&)>& OnZoom();
    // every frame: the advert pacing clock and the countdown panel `cdInter`.
    static Hook<void(UIController&)>& OnFrame();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshZoomPicture();
    bool duplicate = false;
};
