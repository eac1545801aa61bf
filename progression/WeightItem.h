#pragma once
// One weight row of the training panel: the weight's picture and income bonus, and one of four states
// (locked, buyable with its price or an advert, owned, equipped). Pressing it equips an owned weight, buys
// the next one with money or, when money is short, with a rewarded advert. The state follows every money
// change and weight purchase while the row is shown.
#include "core/TypeTrainZone.h"
#include "core/data/WeightInfo.h"
#include "platform/runtime/Component.h"

class Button;
class Image;
class Text;
class UITrain;

class WeightItem : public Component {
public:
    UITrain* uITrain = nullptr;
    TypeTrainZone type = TypeTrainZone::Arms;
    int id = 0;
    Image* bgWeightItem = nullptr;
    Image* icWeightItem = nullptr;
    Button* btn = nullptr;
    Text* multiplierMoney = nullptr;
    GameObject* goLockText = nullptr;
    // A label with a Text: the price is written into it.
    GameObject* goPriceText = nullptr;
    GameObject* goRewardVideoText = nullptr;
    GameObject* goOwnedText = nullptr;
    GameObject* goEquipedText = nullptr;
    double price = 0;
    float multiplier = 1.0f;
    WeightInfo weightInfo;

    // "isUnlockedWeight" + kind + id.
    bool isUnlocked() const;
    void isUnlocked(bool value) const;
    // "isUsingWeight" + kind is this row's id.
    bool isUsing() const;
    void isUsing(bool value) const;
    // The previous weight of the kind is owned.
    bool isAvailableToBuy() const;

    void SetInfoWeight(TypeTrainZone type, int id);
    void GetInfo();
    // The row's state from what is owned, equipped and affordable now.
    void CheckStatusButton();
    void UnlockWeight();
    void TurnAllOff();
    // The row's button.
    void Press();

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetBackground(int status);
    bool listening = false;
};
