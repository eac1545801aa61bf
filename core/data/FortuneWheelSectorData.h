#pragma once
// The authored values of one lucky wheel sector; the wheel adds its label, picture and prize binding.
#include "core/TypeReward.h"

struct FortuneWheelSectorData {
    ::TypeReward TypeReward = ::TypeReward::Money;
    double RewardValue = 100;  // amount; for Hair and Skin the shop item id
    float Probability = 100;   // weight
};
