#pragma once
// The hero's training state at a station. While isTraining is set the input component leaves movement,
// dash and skill alone (their requests stay pending). The training loop itself fills this in.
#include "platform/runtime/Component.h"

class PlayerTraining : public Component {
public:
    bool isTraining = false;
    bool ReceivesFrameCalls() const override { return false; }
};
