#pragma once
// The authored shop price table: four lists in this order. Flags hold 1 for yes.
#include <cstdint>
#include <vector>

struct ShopExcel {
    struct ShopInfo {
        double coinPrice = 0;
        int32_t canBuyWithAds = 0;
        int32_t canBuyWithGem = 0;
        double gemPrice = 0;
        int32_t canUnlockWithShard = 0;
        int32_t shardsRequired = 0;
    };
    std::vector<ShopInfo> Hair;
    std::vector<ShopInfo> Skill;  // skill ids 1, 2, ... at rows 0, 1, ...
    std::vector<ShopInfo> Skin;
    std::vector<ShopInfo> Pets;
};
