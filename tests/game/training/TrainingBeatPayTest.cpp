/*
 * Checks how the pay for one training beat is built from a lesson's income and experience, the
 * weight bonus, the double income booster and the VIP rate. Each row of the table is passed to
 * TrainingBeatPay::Of, and money and experience are compared apart, because weight and booster
 * raise money alone.
 */
#include <gtest/gtest.h>

#include "progression/TrainingBeatPay.h"

namespace {

TEST(TrainingBeatPay, IncomeTimesWeightTimesBoosterAndTheVipRateOnBoth) {
    struct Case {
        const char* what;
        double income, exp;
        float bonus;
        bool x2, vip;
        float vipRate;
        double money, experience;
    };
    // The largest row works out as 47500 * 15 * 2 * 2 = 2850000 money and 20 * 2 = 40 experience.
    const Case cases[] = {
        {"a bare beat pays the lesson row", 2.5, 1, 1.0f, false, false, 2.0f, 2.5, 1},
        {"the weight multiplies money only", 10, 1, 1.5f, false, false, 2.0f, 15, 1},
        {"double income doubles money only", 10, 1, 1.0f, true, false, 2.0f, 20, 1},
        {"weight and booster together", 10, 1, 1.5f, true, false, 2.0f, 30, 1},
        {"a VIP station doubles both", 10, 1, 1.5f, true, true, 2.0f, 60, 2},
        {"VIP without weight or booster", 3.12, 3, 1.0f, false, true, 2.0f, 6.24, 6},
        {"the VIP rate is the one handed in", 10, 1, 1.0f, false, true, 3.0f, 30, 3},
        {"the VIP rate is ignored away from VIP", 10, 1, 1.0f, false, false, 3.0f, 10, 1},
        {"the top weight of the table", 47500, 20, 15.0f, true, true, 2.0f, 2850000, 40},
        {"a lesson paying nothing pays nothing", 0, 0, 11.5f, true, true, 2.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TrainingBeatPay pay = TrainingBeatPay::Of(c.income, c.exp, c.bonus, c.x2, c.vip, c.vipRate);
        // The tolerance grows with the amount: about 0.003 for 2850000, and 1e-9 for zero.
        EXPECT_NEAR(pay.money, c.money, 1e-9 * (1 + c.money));
        EXPECT_NEAR(pay.exp, c.experience, 1e-12);
    }
}

}  // namespace
