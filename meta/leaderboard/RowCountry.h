#pragma once
// One row of the country picker: shows countries r × k … r × k + k − 1 (k cells) when the recycling list
// asks for row r; cells past the last country are hidden.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/RecyclingList.h"

class ChangeInfoUi;
class CountryItems;

class RowCountry : public Component, public IRecyclingItem {
public:
    std::vector<CountryItems*> countryItems;
    ChangeInfoUi* owner = nullptr;

    void onUpdateItem(int index) override;
};
