/*
 * Turns the authored price rows and their parallel picture names into run-time items, then looks
 * items up by kind and id. GetData must run before Find, which reads only the built lists.
 */
#include "core/data/ShopData.h"

namespace {

void Build(const std::vector<ShopExcel::ShopInfo>& rows, const std::vector<std::string>& icons,
           std::vector<ShopInfo>& out) {
    // Rebuilding from empty keeps item index equal to row index, and ends the life of pointers
    // Find returned earlier.
    out.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ShopExcel::ShopInfo& row = rows[i];
        out.push_back(ShopInfo{icons[i], row.coinPrice, row.canBuyWithAds == 1, row.canBuyWithGem == 1,
                               row.gemPrice, row.canUnlockWithShard == 1, row.shardsRequired});
    }
}

const ShopInfo* At(const std::vector<ShopInfo>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[index] : nullptr;
}

}  // namespace

void ShopData::GetData() {
    Build(data.Hair, ic_Hair, Hair);
    Build(data.Skin, ic_Skins, Skin);
    Build(data.Skill, ic_Skill, Skill);
    Build(data.Pets, ic_Pets, Pets);
}

const ShopInfo* ShopData::Find(TypeItem type, int id) const {
    switch (type) {
        case TypeItem::Hair:
            return At(Hair, id);
        case TypeItem::Skins:
            return At(Skin, id);
        case TypeItem::Skills:
            // Skill id 1 is row 0; id 0 becomes -1, which At answers with nullptr.
            return At(Skill, id - 1);
        case TypeItem::Pets:
            return At(Pets, id);
        case TypeItem::Trail:
            break;
    }
    return nullptr;
}
