#pragma once
// The pet on the shop's preview stage: the equipped pet when shown (pet 0 when none is), any pet the
// player taps after that.
#include "core/data/PetInfo.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class PetShopManager : public Component {
public:
    PetInfo petInfo;
    Ref<GameObject> pet;
    // The id shown now; -1 when none is.
    int shownId = -1;

    void OnEnable() override;
    void TestPet(int id);
};
