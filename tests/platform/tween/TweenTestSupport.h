#pragma once
// A world stepped in exact binary-fraction frames, so tween times land on exact values.
#include <gtest/gtest.h>

#include "platform/runtime/World.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

class TweenWorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;

    TweenWorldTest() { world.MakeCurrent(); }

    // Whole frames of kFrame covering `seconds`.
    void Step(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
            world.Step(kFrame);
    }

    Transform* NewTransform(const char* name = "target") { return world.CreateGameObject(name)->transform(); }

    World world{7};
};
