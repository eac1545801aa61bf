#pragma once
// One test of a transition. If/IfNot read bools and triggers; Greater/Less read floats and ints;
// Equals/NotEqual read ints.
#include <string>

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
    int parameterIndex = -1;  // resolved by AnimatorController::Resolve
};
