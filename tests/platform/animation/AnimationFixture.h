#pragma once
// A character with the humanoid skeleton and an animator, and clips that hold one arm still at an angle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/runtime/World.h"

class AnimationTest : public ::testing::Test {
protected:
    World world;
    GameObject* hero = world.CreateGameObject("Hero");
    Skeleton* skeleton = hero->AddComponent<Skeleton>();
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Character");
    AnimatorControllerLayer& base = controller->AddLayer("Base Layer");

    // Raises the left upper arm by `degrees` about x for the whole clip.
    static std::shared_ptr<AnimationClip> Hold(const std::string& name, float degrees, float length = 1.0f,
                                               bool loop = true) {
        auto clip = std::make_shared<AnimationClip>(name, length, loop);
        clip->Key("LeftUpperArm", 0.0f, {degrees, 0, 0}).Key("LeftUpperArm", length, {degrees, 0, 0});
        return clip;
    }

    // Adds the animator once the controller is authored.
    Animator* Start() {
        Animator* a = hero->AddComponent<Animator>(controller);
        world.Step(0.0f);
        return a;
    }

    float ArmAngle() {
        return Quaternion::Angle(Quaternion::identity(), skeleton->FindBone("LeftUpperArm")->localRotation());
    }

    // Steps whole frames of an exactly representable length.
    void Frames(int count, float dt = 0.0625f) {
        for (int i = 0; i < count; ++i)
            world.Step(dt);
    }
};
