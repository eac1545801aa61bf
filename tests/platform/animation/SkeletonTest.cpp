/*
 * Checks that a Skeleton component builds a tree of named bone transforms under its character, and
 * that a second Skeleton on the same object takes over the bones already there.
 */
#include <gtest/gtest.h>

#include "platform/animation/Skeleton.h"
#include "platform/runtime/World.h"

namespace {

TEST(Skeleton, BonesAreNamedChildTransformsOfTheCharacter) {
    World world;
    GameObject* hero = world.CreateGameObject("Hero");
    // Set before the skeleton is added, so the bones can take the layer over while they are built.
    hero->SetLayer(6);
    auto* skeleton = hero->AddComponent<Skeleton>();
    for (const char* name : {"Hips", "Spine", "Chest", "Neck", "Head", "LeftShoulder", "LeftUpperArm",
                             "LeftLowerArm", "LeftHand", "RightHand", "LeftUpperLeg", "LeftLowerLeg",
                             "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"}) {
        Transform* bone = skeleton->FindBone(name);
        ASSERT_NE(bone, nullptr) << name;
        // Holds for indirect descendants too: LeftHand passes although its parent is LeftLowerArm.
        EXPECT_TRUE(bone->IsChildOf(hero->transform())) << name;
        EXPECT_EQ(bone->gameObject()->layer(), 6) << name;
    }
    EXPECT_EQ(skeleton->FindBone("Tail"), nullptr);
    EXPECT_EQ(skeleton->FindBone("LeftHand")->parent()->name(), "LeftLowerArm");
    // The left hand is on the character's left (-x) and moves with the character.
    hero->transform()->SetPosition({10, 0, 0});
    EXPECT_LT(skeleton->FindBone("LeftHand")->position().x, 10.0f);
    EXPECT_GT(skeleton->FindBone("RightHand")->position().x, 10.0f);
}

TEST(Skeleton, BuildingAgainReusesTheBones) {
    World world;
    GameObject* hero = world.CreateGameObject("Hero");
    auto* skeleton = hero->AddComponent<Skeleton>();
    Transform* hips = skeleton->FindBone("Hips");
    world.Destroy(skeleton);
    // Lets the removal be carried out before the next skeleton is added. The bones must outlive
    // the component that made them.
    world.Step(0.0f);
    auto* again = hero->AddComponent<Skeleton>();
    // Same pointer, not merely the same name. A second tree would also raise the child count to 2.
    EXPECT_EQ(again->FindBone("Hips"), hips);
    EXPECT_EQ(hero->transform()->childCount(), 1);
}

}  // namespace
