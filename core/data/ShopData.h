#pragma once
// The shop table and the four item lists built from it at start.
#include <string>
#include <vector>

#include "core/TypeItem.h"
#include "core/data/ShopExcel.h"
#include "core/data/ShopInfo.h"

struct ShopData {
    ShopExcel data;
    std::vector<std::string> ic_Hair;  // picture names, parallel to the rows
    std::vector<std::string> ic_Skins;
    std::vector<std::string> ic_Skill;
    std::vector<std::string> ic_Pets;
    std::vector<ShopInfo> Hair;
    std::vector<ShopInfo> Skin;
    std::vector<ShopInfo> Skill;
    std::vector<ShopInfo> Pets;

    // Rebuilds the four lists from data; each flag is true exactly when its row holds 1. The icon lists
    // must be at least as long as their rows (the loader checks it).
    void GetData();

    // A tile's row: Hair[id], Skin[id], Skill[id - 1] (skill ids start at 1), Pets[id]; nullptr for Trail,
    // a kind outside the enumeration or an id outside its list.
    const ShopInfo* Find(TypeItem type, int id) const;
};
