#pragma once
// On the states where an action animation hands back control (the "None" state): entering one frees the
// character to move, turn and act again and ends a knock-down.
#include "platform/animation/StateMachineBehaviour.h"

class CharacterManager;

class ResetActionFlag : public StateMachineBehaviour {
public:
    CharacterManager* character = nullptr;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};
