#pragma once
// One sellable item at run time. Sold in one currency: gems if canBuyWithGem, else shards if
// canUnlockWithShard, else money (with the advert fallback when canBuyWithAds).
#include <cstdint>
#include <string>

struct ShopInfo {
    std::string ic_item;  // picture name
    double coinPrice = 0;
    bool canBuyWithAds = false;
    bool canBuyWithGem = false;
    double gemPrice = 0;
    bool canUnlockWithShard = false;
    int32_t shardsRequired = 0;
};
