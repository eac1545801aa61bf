#pragma once
// The saved state of the shop's items: owned ("isUnlockedItemShop" + kind + id, 1 when owned, never
// reverting) and the equipped id of each kind ("isUsingItemShop" + kind). The shop's tiles and the lucky
// wheel's prizes read and write items through here.
#include <cstdint>

#include "core/TypeItem.h"

struct ShopData;

class ShopItemState {
public:
    static bool IsUnlocked(TypeItem type, int32_t id);
    static void Unlock(TypeItem type, int32_t id);
    // Nothing equipped reads as no pet, skill 1 and item 0 of every other kind.
    static int32_t UsingId(TypeItem type);
    static void SetUsing(TypeItem type, int32_t id);

    // Hair 0, skin 0 and skill 1 belong to every player; pets are all sold.
    static bool IsFree(TypeItem type, int32_t id);
    // Owned by the saved key or free.
    static bool IsOwned(TypeItem type, int32_t id) { return IsFree(type, id) || IsUnlocked(type, id); }

    // Mends a damaged save before anything dresses the hero: an equipped id (the shop's entry of each
    // kind, the hero's hair, shirt, trousers, skill and pet) that is not a row of the table or not owned is
    // logged and replaced by the default of its kind. Writes nothing for a sound save.
    static void MendSaved(const ShopData& table, int32_t petCount);
};
