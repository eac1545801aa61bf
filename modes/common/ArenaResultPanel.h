#pragma once
// The result panel the arenas share: what the fight pays, a rewarded advert that multiplies it, and a
// no-thanks button with an interstitial; either closes the panel, runs the callback (back to the hub) and
// pays a second later. A mode's own panel derives and adds its texts (kills, rank, banner) to SetStatusUI.
#include <functional>
#include <string>

#include "platform/runtime/Component.h"

class Button;
class Text;

class ArenaResultPanel : public Component {
public:
    // Seconds between closing the panel and the payment, so that the icons fly in the hub.
    static constexpr float kPayDelay = 1.0f;
    static constexpr int kIcons = 5;

    Text* moneyText = nullptr;
    Text* expText = nullptr;
    Button* adsBtn = nullptr;
    Button* notksBtn = nullptr;
    double rewardMoney = 0;
    double rewardExp = 0;
    std::function<void()> callBack;

    // What differs between the modes' panels.
    double adMultiplier = 5;     // the rewards after the rewarded advert
    std::string adPlacement;     // rewarded ("rv_x5_io")
    std::string interPlacement;  // interstitial of the no-thanks button ("inter_io")
    // Each time the panel is shown the no-thanks button hides for this long (0: it stays shown).
    float noThanksDelay = 0;
    // "Button" plays on the press of the advert button; false: when the advert completes.
    bool adSoundOnPress = true;

    // Stores the callback and the rewards, refreshes the texts, makes both buttons usable and binds them.
    virtual void SetStatusUI(double money, double exp, std::function<void()> callBack);
    // "+" and the formatted amount in both texts.
    void CheckReward();
    // Pays rewardMoney and rewardExp, flying from their texts under the main interface layer.
    void DelayCallBack();
    void enableNotks();

    void OnEnable() override;

private:
    void AdsPressed();
    void NoThanksPressed();
    // Both buttons off, the panel hidden, the callback run and the payment scheduled.
    void Close();
};
