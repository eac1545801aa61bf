#pragma once
// One row of the name picker: shows suggestions r × k … r × k + k − 1 of the owner's list.
#include <vector>

#include "core/data/DataName.h"
#include "platform/runtime/Component.h"
#include "platform/ui/RecyclingList.h"

class ChangeInfoUi;
class NameItem;

class RowName : public Component, public IRecyclingItem {
public:
    std::vector<NameItem*> nameItems;
    std::vector<DataName> dataNames;  // the suggestions, copied when the picker opens
    ChangeInfoUi* owner = nullptr;

    void onUpdateItem(int index) override;
};
