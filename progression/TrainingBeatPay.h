#pragma once
// What one training beat pays: the lesson's income times the equipped weight's bonus, doubled by the
// double-income booster, and at a VIP station both money and experience times the VIP multiplier. The
// weight and the booster leave experience alone.
struct TrainingBeatPay {
    double money = 0;
    double exp = 0;

    // moneyTrain and expTrain are the lesson row's income and exp; bonusMoney the weight's multiplier
    // (32-bit in the weight table); vipMultiplier is applied only when vip is set.
    static TrainingBeatPay Of(double moneyTrain, double expTrain, float bonusMoney, bool x2Income, bool vip,
                              float vipMultiplier);
};
