#pragma once
// The lucky wheel's station. Standing still on its floor circle opens the wheel view (after a rewarded
// advert while the wheel cools down): the wheel camera, the close button, and the hero hidden (the "Skin"
// layer) and held. The stand's button spins; a spin restarts the cooldown, which also runs while the game
// is closed.
#include <string>
#include <vector>

#include "core/PrefFloat.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Vector3.h"
#include "platform/ui/UIEvent.h"

class FortuneWheelManager;
class PlayerManager;
class SpriteRenderer;
class WheelButton;
class WorldText;

class FortuneWheelTrigger : public Component {
public:
    FortuneWheelManager* wheel = nullptr;
    WheelButton* btnWheel = nullptr;
    GameObject* wheelCam = nullptr;
    bool isUsingLuckySpin = false;  // the wheel view is open, or an advert for it is under way
    float defaultTimeDelayLuckySpin = 600.0f;
    WorldText* timeDelayTxt = nullptr;
    GameObject* adsDelayLuckySpin = nullptr;
    GameObject* fingy = nullptr;
    std::vector<std::string> layers;      // the names of every named render layer
    std::vector<std::string> tempLayers;  // the same without "Skin"
    SpriteRenderer* circle = nullptr;
    Vector3 origincircleScale{1, 1, 1};
    bool enter = false;

    // Seconds of cooldown left; below 0 once over.
    PrefFloat TimeDelayLuckySpin{SavedKeys::TimedelayLuckySpin, 0.0f};
    // 1 once the finger hint has been shown.
    PrefInt firstTimeSpin{SavedKeys::FirstTimeSpin, 0};

    static constexpr const char* kPlacement = "rv_skiptimeboxingmacine";

    void EnterLuckySpin();
    // Closes the wheel view.
    void Out();
    void ScaleUp();
    void BackToOrigin();
    // The wheel view is open now.
    bool IsViewOpen() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    PlayerManager* HeroOf(Collider* other) const;
    void RequestAdvert();
    ListenerId spinListener = 0;
    bool listening = false;
    // This entry's request failed for want of an advert: wait, without asking again, until one is ready.
    bool toldNoAdvert = false;
    bool viewOpen = false;
    LayerMask cameraMaskBefore = LayerMask::Everything();
};
