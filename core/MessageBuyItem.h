#pragma once
// Parameter of EventID::OnBuyItem: which item was bought or equipped.
#include <cstdint>

#include "core/TypeItem.h"

struct MessageBuyItem {
    TypeItem type = TypeItem::Hair;
    int32_t id = 0;  // within its kind
};
