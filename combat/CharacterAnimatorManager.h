#pragma once
// Drives a character's animator: the "Speed" parameter of the locomotion states, action animations with
// the flags they set on the character, and root motion while an action asks for it.
#include <string_view>

#include "platform/animation/AnimatorMoveReceiver.h"
#include "platform/runtime/Component.h"

class CharacterManager;

class CharacterAnimatorManager : public Component, public AnimatorMoveReceiver {
public:
    CharacterManager* characterManager = nullptr;

    // Eases "Speed" towards value over about 0.1 s.
    void UpdateAnimationMovementParameters(float value);
    // crossFade is a fraction of the current state's length; 0 switches at once.
    virtual void PlayTargetActionAnimation(std::string_view targetAnimation, bool isPerformingAction,
                                           bool applyRootMotion, bool canRotate, bool canMove,
                                           float crossFade);

    void Awake() override;
    // While the character's applyRootMotion is set, the clip's motion moves the controller and turns the
    // root.
    void OnAnimatorMove() override;
};
