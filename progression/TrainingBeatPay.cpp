/*
 * Computes the pay of a single beat as plain products, keeping no state.
 */
#include "progression/TrainingBeatPay.h"

TrainingBeatPay TrainingBeatPay::Of(double moneyTrain, double expTrain, float bonusMoney, bool x2Income,
                                    bool vip, float vipMultiplier) {
    // 100 money, a 1.5 weight and the booster give 300; a VIP multiplier of 3 makes it 900.
    double money = moneyTrain * static_cast<double>(bonusMoney) * (x2Income ? 2.0 : 1.0);
    const double v = vip ? static_cast<double>(vipMultiplier) : 1.0;
    return {money * v, expTrain * v};
}
