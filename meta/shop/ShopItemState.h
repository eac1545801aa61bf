#pragma once
// The saved state of the shop's items: owned ("isUnlockedItemShop" + kind + id, 1 when owned, never
// reverting) and the equipped id of each kind ("isUsingItemShop" + kind). The shop's tiles and the lucky
// wheel's prizes read and write items through here.
#include <cstdint>

#include "core/TypeItem.h"

class ShopItemState {
public:
    static bool IsUnlocked(TypeItem type, int32_t id);
    static void Unlock(TypeItem type, int32_t id);
    // Nothing equipped reads as no pet, skill 1 and item 0 of every other kind.
    static int32_t UsingId(TypeItem type);
    static void SetUsing(TypeItem type, int32_t id);
};
