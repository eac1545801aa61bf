#pragma once
// One sector of the lucky wheel as the wheel's content authors it: the prize kind and amount (for Hair and
// Skin the shop item id), its weight in the draw, its label and picture, and what winning it does.
#include "core/TypeReward.h"
#include "platform/ui/UIEvent.h"

class GameObject;
class SpriteRenderer;

struct FortuneWheelSector {
    ::TypeReward TypeReward = ::TypeReward::Money;
    GameObject* ValueTextObject = nullptr;  // carries the label's WorldText; none: no label
    SpriteRenderer* iconReward = nullptr;   // the picture; flying icons start here
    double RewardValue = 100;
    float Probability = 100;
    UIEvent<> RewardCallback;  // bound to the prize operation of the kind
};
