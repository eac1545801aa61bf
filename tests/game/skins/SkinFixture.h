#pragma once
// A booted game with characters dressed by the skin managers, built on the game's own world.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/skins/SkinController.h"
#include "content/characters/BodyPartBuilder.h"
#include "tests/harness/GameHarness.h"

class Skeleton;
class SkinnedMeshRenderer;

class SkinFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // A character root with a scaled skeleton and a skin manager of type Manager (not yet dressed).
    template <class Manager>
    Manager* Character(TypeBody type, int idBody) {
        Skeleton* skeleton = NewSkeleton();
        return BodyPartBuilder::AddSkin<Manager>(*skeleton, type, idBody);
    }
    Skeleton* NewSkeleton();

    // The bone names each mesh of part uses, and whether each is the character's own bone.
    static std::set<std::string> BoneNames(GameObject* part);
    static bool OnSkeleton(GameObject* part, Skeleton& skeleton);
    // Every shape bone of an authored part.
    static std::set<std::string> ShapeBones(const BodyPartModel& part);
    // Mean world position of a part's deformed vertices.
    static Vector3 Centre(GameObject* part);
    bool Logged(std::string_view text);

    GameHarness game;
    SkinController* skins = nullptr;
};
