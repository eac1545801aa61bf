#pragma once
// One hand model: a hand id is its row index (and the index of its model in a body set's hands).
#include <cstdint>

struct InfoHand {
    int32_t levelHands = 0;      // the level index from which this hand applies
    float damageMultiplier = 1;  // on damage and magic damage
};
