#pragma once
// The training panel, shown instead of the stick while the hero trains: the hero's three stats, the stat
// and next lesson price of the station's kind with the upgrade button, the back button, a tap area that
// speeds training up with its hint, three rewarded offers (auto-tap, double income, a money gift) and, at
// normal stations, the weight rows of the kind; at VIP stations the VIP time box instead of the rows.
// The booster times run down only while the panel is shown.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/TypeTrainZone.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"

class Button;
class Image;
class Text;
class TrainingZoneTrigger;
class WeightItem;

class UITrain : public Component {
public:
    GameObject* AutoTap = nullptr;  // indicator while auto-tap runs
    Button* rv_autoTap = nullptr;   // its first child is hidden while the booster runs
    Image* rv_autoTapDisable = nullptr;
    Button* rv_X2Income = nullptr;
    Image* rv_X2IncomeDisable = nullptr;
    Button* rv_money = nullptr;
    Text* rv_moneyText = nullptr;
    std::array<SpritePtr, 3> bgUpgrade;  // 0 Arms, 1 Body, 2 Magic
    Text* attackStat = nullptr;
    Text* powerStat = nullptr;
    Text* hpStat = nullptr;
    Text* powerLesson = nullptr;
    Text* priceLesson = nullptr;
    Button* upgradeBtn = nullptr;
    Button* backBtn = nullptr;
    Button* speedUpBtn = nullptr;
    GameObject* tutSpeedUp = nullptr;
    // Set before the panel is shown.
    TrainingZoneTrigger* trainingZone = nullptr;
    std::string power;
    GameObject* weightsHolder = nullptr;
    std::array<SpritePtr, 4> spriteStatus;  // row backgrounds: 0 locked, 1 buyable, 2 owned, 3 equipped
    std::vector<WeightItem*> weightItems;   // row i shows weight id i
    GameObject* goTimeCdVipZone = nullptr;
    Text* timeInVipZone = nullptr;  // written by the station
    Color newColor;
    float timeAutoTap = 0.0f;
    float timeX2Income = 0.0f;

    // Fills the panel for a kind: `price` is the formatted lesson price, `callback` buys a lesson,
    // `GoBack` leaves the station and `speedUp` records a tap.
    void SetInfoButton(TypeTrainZone type, int level, const std::string& price,
                       std::function<void()> callback, std::function<void()> GoBack,
                       std::function<void()> speedUp);
    // Rows at a normal station, the VIP box at a VIP station; every row set up for the station's kind.
    void SetWeightButton();
    void ProgressAutoTap();
    void ProgressX2Income();
    // Binds the auto-tap and double-income offers.
    void SetRVBoosterBtn();
    // The stat of a kind grows and settles after a lesson: attack, magic damage or hit points.
    void PulseStat(TypeTrainZone type);
    // The money gift of the last fill.
    double MoneyGift() const { return moneyGift; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // One booster's step: cover, indicator, the offer's first child, the countdown and the fill.
    static void ProgressBooster(bool& flag, float& timeLeft, float duration, Button* offer, Image* cover,
                                GameObject* indicator);
    bool boostersBound = false;
    double moneyGift = 0;
};
