/*
 * Reads and writes owned and equipped items as saved integers, with no copy held in memory, so
 * every query sees the latest write. Ownership combines the saved flag with the free items, and
 * MendSaved applies that same rule to the equipped ids, putting a default in place of those that
 * fail.
 */
#include "meta/shop/ShopItemState.h"

#include <string>

#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/ShopData.h"
#include "platform/runtime/Log.h"

// Only a stored 1 counts as owned; a key never written reads as 0.
bool ShopItemState::IsUnlocked(TypeItem type, int32_t id) {
    return PrefInt(SavedKeys::IsUnlockedItemShop(type, id), 0).Get() == 1;
}

void ShopItemState::Unlock(TypeItem type, int32_t id) {
    PrefInt(SavedKeys::IsUnlockedItemShop(type, id), 0).Set(1);
}

int32_t ShopItemState::UsingId(TypeItem type) {
    return PrefInt(SavedKeys::IsUsingItemShop(type), SavedKeys::IsUsingItemShopDefault(type)).Get();
}

// Stores the id unchecked: whether it is owned is for the caller to settle.
void ShopItemState::SetUsing(TypeItem type, int32_t id) {
    PrefInt(SavedKeys::IsUsingItemShop(type), SavedKeys::IsUsingItemShopDefault(type)).Set(id);
}

bool ShopItemState::IsFree(TypeItem type, int32_t id) {
    switch (type) {
        case TypeItem::Hair:
        case TypeItem::Skins:
            return id == 0;
        case TypeItem::Skills:
            return id == 1;
        default:
            return false;
    }
}

namespace {

// One saved equipped id: kept when it is the kind's default or an owned row of the table.
void Mend(const ShopData& table, TypeItem type, const PrefInt& saved, int32_t fallback, int32_t petCount) {
    const int32_t id = saved.Get();
    // The default passes without a table lookup, so a mended id is accepted on the next run and
    // not written again.
    if (id == fallback) return;
    // A pet needs both a table row and an id below petCount: with a count of 4, id 4 fails even if
    // the table lists it.
    const bool inTable = type == TypeItem::Pets ? id >= 0 && id < petCount && table.Find(type, id)
                                                : table.Find(type, id) != nullptr;
    // For example, a saved hair 7 that has a row but was never unlocked falls through and becomes
    // 0.
    if (inTable && ShopItemState::IsOwned(type, id)) return;
    Log::Warning("[shop] saved \"{}\" is {}, {}; using {}", saved.Key(), id,
                 inTable ? "an item that is not owned" : "not an item of the shop table", fallback);
    saved.Set(fallback);
}

}  // namespace

void ShopItemState::MendSaved(const ShopData& table, int32_t petCount) {
    for (TypeItem type : {TypeItem::Hair, TypeItem::Skins, TypeItem::Skills, TypeItem::Pets})
        Mend(table, type, PrefInt(SavedKeys::IsUsingItemShop(type), SavedKeys::IsUsingItemShopDefault(type)),
             SavedKeys::IsUsingItemShopDefault(type), petCount);
    Mend(table, TypeItem::Hair, PrefInt(SavedKeys::PlayerIdHair, 0), 0, petCount);
    // Shirt and trousers are saved apart but are both checked as rows of the skins kind, so one
    // can be reset while the other stays.
    Mend(table, TypeItem::Skins, PrefInt(SavedKeys::PlayerIdShirt, 0), 0, petCount);
    Mend(table, TypeItem::Skins, PrefInt(SavedKeys::PlayerIdPants, 0), 0, petCount);
    Mend(table, TypeItem::Skills, PrefInt(SavedKeys::CurrentIdSkill, SavedKeys::CurrentIdSkillDefault),
         SavedKeys::CurrentIdSkillDefault, petCount);
    Mend(table, TypeItem::Pets, PrefInt(SavedKeys::CurrentIdPet, SavedKeys::CurrentIdPetDefault),
         SavedKeys::CurrentIdPetDefault, petCount);
}
