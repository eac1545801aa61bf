#pragma once
// Mark a component of an animated object with this base when it moves the character from the root
// motion itself (in OnAnimatorMove, reading the animator's deltaPosition and deltaRotation). While any
// component of the object carries it, the animator calls OnAnimatorMove on each component every update
// and never moves the transform itself.
class AnimatorMoveReceiver {
public:
    virtual ~AnimatorMoveReceiver() = default;
};
