#pragma once
// Which panel a hub marker opens.
#include <cstdint>

enum class TypeUI : int32_t { battleGround = 0, iO = 1, slap = 2, boss = 3, shop = 4 };
