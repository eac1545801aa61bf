#include "meta/shop/ShopItemState.h"

#include "core/PrefInt.h"
#include "core/SavedKeys.h"

bool ShopItemState::IsUnlocked(TypeItem type, int32_t id) {
    return PrefInt(SavedKeys::IsUnlockedItemShop(type, id), 0).Get() == 1;
}

void ShopItemState::Unlock(TypeItem type, int32_t id) {
    PrefInt(SavedKeys::IsUnlockedItemShop(type, id), 0).Set(1);
}

int32_t ShopItemState::UsingId(TypeItem type) {
    return PrefInt(SavedKeys::IsUsingItemShop(type), SavedKeys::IsUsingItemShopDefault(type)).Get();
}

void ShopItemState::SetUsing(TypeItem type, int32_t id) {
    PrefInt(SavedKeys::IsUsingItemShop(type), SavedKeys::IsUsingItemShopDefault(type)).Set(id);
}
