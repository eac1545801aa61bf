/*
 * Checks how a skin manager dresses a character: swapping the five body parts, grafting their
 * meshes onto the skeleton's bones, refusing unknown ids, and keeping the dissolve effect's mesh
 * list in step. A table of parts lets the swapping tests put hair, shirt, hands, pants and shoes
 * through the same steps. Character hands out a manager that wears nothing yet, so a test calls
 * ChangeSkin before it reads the data or the part slots. ChangeSkin takes its ids in the order
 * hair, shirt, hands, pants, shoes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "combat/skins/CharacterSkinManager.h"
#include "platform/animation/Skeleton.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/World.h"
#include "presentation/glow/Dissovling.h"
#include "tests/game/skins/SkinFixture.h"

namespace {
// One row per body part. change holds a pointer to a member function, which std::function calls
// with the manager as its first argument. slot returns the manager's own Ref by reference, so
// calling it again after a change gives the part worn now.
struct PartCase {
    const char* name;
    std::function<void(CharacterSkinManager&, int)> change;
    std::function<Ref<GameObject>&(CharacterSkinManager&)> slot;
    std::function<const std::vector<BodyPartModel>&(const BodyData&)> list;
};

// The table is built on the first call and shared after that. The names are also part of the
// expected log text, such as "has no hair item 99", so they must match the words the manager logs.
const std::vector<PartCase>& Parts() {
    static const std::vector<PartCase> parts{
        {"hair", &CharacterSkinManager::ChangeHair, [](auto& m) -> auto& {return m.hair;
}
, [](const BodyData& d) -> auto& {
    return d.hair;
}
}  // namespace
, {"shirt", &CharacterSkinManager::ChangeShirt, [](auto& m) -> auto& {return m.shirt;
}
, [](const BodyData& d) -> auto& {
    return d.shirt;
}
}
, {"hands", &CharacterSkinManager::ChangeHands, [](auto& m) -> auto& {return m.hands;
}
, [](const BodyData& d) -> auto& {
    return d.hands;
}
}
, {"pants", &CharacterSkinManager::ChangePants, [](auto& m) -> auto& {return m.pants;
}
, [](const BodyData& d) -> auto& {
    return d.pants;
}
}
, {"shoes", &CharacterSkinManager::ChangeShoes, [](auto& m) -> auto& {return m.shoes;
}
, [](const BodyData& d) -> auto& {
    return d.shoes;
}
}
,
}
;
return parts;
}

int SkinnedCount(Component& c) {
    return static_cast<int>(c.GetComponentsInChildren<SkinnedMeshRenderer>(true).size());
}
}  // namespace

using CharacterSkinTest = SkinFixture;

TEST_F(CharacterSkinTest, EachPartIsReplacedOnTheSkeletonBonesOfItsShapes) {
    auto* manager = Character<CharacterSkinManager>(TypeBody::brawnix, 0);
    // Item 0 goes on everywhere first, which sets data and gives the loop an old part to replace.
    manager->ChangeSkin(0, 0, 0, 0, 0);
    ASSERT_NE(manager->data, nullptr);
    Skeleton* skeleton = manager->GetComponent<Skeleton>();

    for (const PartCase& part : Parts()) {
        SCOPED_TRACE(part.name);
        const auto& list = part.list(*manager->data);
        // Item 1 is the replacement below, so a list with a single entry could not be tested.
        ASSERT_GE(list.size(), 2u);
        GameObject* before = part.slot(*manager).get();
        ASSERT_NE(before, nullptr);

        // The old part must still exist after this call, because its active flag is read below. No
        // frame may be stepped inside the loop: the old objects are destroyed by the next one.
        part.change(*manager, 1);
        GameObject* after = part.slot(*manager).get();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before);
        EXPECT_EQ(after->name(), list[1].name);
        EXPECT_EQ(after->transform()->parent(), manager->skinHolder);
        EXPECT_FALSE(before->activeSelf()) << "the old part leaves the body at once";
        // The names alone would also match bones of another character, so OnSkeleton compares the
        // bone objects themselves.
        EXPECT_EQ(BoneNames(after), ShapeBones(list[1]));
        EXPECT_TRUE(OnSkeleton(after, *skeleton));
        for (SkinnedMeshRenderer* mesh : after->GetComponentsInChildren<SkinnedMeshRenderer>(true))
            EXPECT_EQ(mesh->gameObject()->layer(), Layers::Skin);
        // The dissolve effect knows exactly the meshes on the body: the bare body and the five parts.
        EXPECT_EQ(static_cast<int>(manager->dissovling->skinnedMesh.size()), SkinnedCount(*manager));
    }
    // Five parts were swapped, so leftovers would make up to ten children under the holder. One
    // frame is enough for the old ones to go.
    game.StepFrames(1);
    EXPECT_EQ(manager->skinHolder->children().size(), 5u) << "replaced parts are destroyed";
}

TEST_F(CharacterSkinTest, PartsFollowTheBonesTheyAreGraftedOn) {
    auto* manager = Character<CharacterSkinManager>(TypeBody::brawnix, 0);
    manager->ChangeSkin(0, 0, 0, 0, 0);
    Skeleton* skeleton = manager->GetComponent<Skeleton>();
    const float headY = skeleton->FindBone("Head")->position().y;
    const float footY = skeleton->FindBone("LeftFoot")->position().y;
    // Centre averages the vertices of a whole part, which lies around its bone and not exactly on
    // it, hence the wide tolerances.
    EXPECT_NEAR(Centre(manager->hair.get()).y, headY, 30.0f);
    EXPECT_NEAR(Centre(manager->shoes.get()).y, footY, 20.0f);

    // Moving the character moves its parts with it.
    const Vector3 hairBefore = Centre(manager->hair.get());
    // The manager shares its object with the skeleton, so its parent is the unscaled root. Moving
    // that by 100 must move the hair by the same 100 in world space, whatever the scale of the
    // model below.
    manager->transform()->parent()->SetPosition(manager->transform()->parent()->position() +
                                                Vector3(100, 0, 0));
    EXPECT_NEAR(Centre(manager->hair.get()).x - hairBefore.x, 100.0f, 0.5f);
}

TEST_F(CharacterSkinTest, AnIdOutsideItsListIsLoggedAndThePartKept) {
    auto* manager = Character<CharacterSkinManager>(TypeBody::brawnix, 0);
    manager->ChangeSkin(0, 0, 0, 0, 0);
    for (const PartCase& part : Parts()) {
        SCOPED_TRACE(part.name);
        GameObject* before = part.slot(*manager).get();
        // Valid ids run from 0 to size - 1, so these are the last id below the range, the first
        // one past it, and one far outside.
        for (int id : {-1, static_cast<int>(part.list(*manager->data).size()), 99}) {
            // Cleared for each id, so a message left by the previous id cannot satisfy the check.
            game.log().Clear();
            part.change(*manager, id);
            EXPECT_EQ(part.slot(*manager).get(), before);
            EXPECT_TRUE(before->activeSelf());
            EXPECT_TRUE(Logged(std::string("has no ") + part.name + " item " + std::to_string(id)));
        }
    }
}

TEST_F(CharacterSkinTest, HandsShowTheTrailOfTheirIdOnly) {
    auto* manager = Character<CharacterSkinManager>(TypeBody::brawnix, 0);
    World& world = game.world();
    // The lists must be in place before ChangeSkin, since changing the hands is what picks the
    // trail.
    manager->trailLeftList = world.CreateGameObject("TrailsLeft", manager->transform())->transform();
    manager->trailRightList = world.CreateGameObject("TrailsRight", manager->transform())->transform();
    for (Transform* list : {manager->trailLeftList, manager->trailRightList})
        for (int k = 0; k < 3; ++k)
            world.CreateGameObject("Trail" + std::to_string(k), list);
    // Hands are the third argument. With id 2, child 2 of both lists is active and children 0 and
    // 1 are not.
    manager->ChangeSkin(0, 0, 2, 0, 0);
    for (Transform* list : {manager->trailLeftList, manager->trailRightList})
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(list->children()[k]->gameObject()->activeSelf(), k == 2) << k;
}

TEST_F(CharacterSkinTest, EveryBodyTypeBuildsFromItsTable) {
    // expected is an address inside the controller's tables, so the comparison with data shows
    // that the manager points at the shared entry and holds no copy.
    struct Case {
        TypeBody type;
        int idBody;
        const BodyData* expected;
    };
    // The invicible body is a single entry and not a list, so its idBody of 5 has no effect on the
    // choice.
    const Case cases[] = {
        {TypeBody::brawnix, 1, &skins->skin.brawnixBody[1]},
        {TypeBody::brawnixEnemy, 0, &skins->skin.brawnixEnemyBody[0]},
        {TypeBody::brawnixEnemy, 1, &skins->skin.brawnixEnemyBody[1]},
        {TypeBody::invicible, 5, &skins->skin.invicibleBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + " " + std::to_string(c.idBody));
        auto* manager = Character<CharacterSkinManager>(c.type, c.idBody);
        manager->ChangeSkin(1, 1, 1, 1, 1);
        EXPECT_EQ(manager->data, c.expected);
        EXPECT_EQ(manager->skinHolder->children().size(), 5u);
        EXPECT_EQ(manager->shirt->name(), c.expected->shirt[1].name);
        // Each case builds another skeleton, so the hands are compared with the bone objects of
        // this one and not by name.
        EXPECT_EQ(manager->leftHand.get(),
                  manager->GetComponent<Skeleton>()->FindBone("LeftHand")->gameObject());
        EXPECT_EQ(manager->rightHand.get(),
                  manager->GetComponent<Skeleton>()->FindBone("RightHand")->gameObject());
    }
}

TEST_F(CharacterSkinTest, TheInvisibleBodyIsTranslucent) {
    auto* manager = Character<CharacterSkinManager>(TypeBody::invicible, 0);
    manager->ChangeSkin(0, 0, 0, 0, 0);
    int translucent = 0;
    for (GameObject* part : {manager->hair.get(), manager->shirt.get(), manager->hands.get(),
                             manager->pants.get(), manager->shoes.get()})
        for (SkinnedMeshRenderer* mesh : part->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
            // The material is read on the next line, so a missing one must end the test here.
            ASSERT_NE(mesh->sharedMaterial(), nullptr);
            if (mesh->sharedMaterial()->transparent) ++translucent;
        }
    // One transparent mesh among the five parts is enough; opaque ones may be mixed in.
    EXPECT_GT(translucent, 0);
}

TEST_F(CharacterSkinTest, ABossOrAMissingBodySetGetsNoPartsAndKeepsGoing) {
    // A boss has no table to dress from: data stays null, and the dissolve effect is still given
    // the one mesh there is.
    auto* boss = Character<CharacterSkinManager>(TypeBody::boss, 0);
    boss->ChangeSkin(0, 0, 0, 0, 0);
    EXPECT_EQ(boss->data, nullptr);
    EXPECT_FALSE(boss->HasBody());
    EXPECT_EQ(boss->dissovling->skinnedMesh.size(), 1u) << "the bare body";

    // Here the type has a table but no entry 99, which is logged with the table's name and the id.
    auto* stray = Character<CharacterSkinManager>(TypeBody::brawnixEnemy, 99);
    stray->ChangeSkin(0, 0, 0, 0, 0);
    EXPECT_FALSE(stray->HasBody());
    EXPECT_TRUE(Logged("brawnixEnemyBody has no body set 99"));
}

TEST_F(CharacterSkinTest, APartWithABoneTheSkeletonLacksKeepsTheBonesMappedBeforeIt) {
    auto* manager = Character<CharacterSkinManager>(TypeBody::brawnix, 0);
    Skeleton* skeleton = manager->GetComponent<Skeleton>();
    BodyPartModel odd;
    odd.name = "Odd";
    // The unknown bone sits between two real ones, so the test sees both what was mapped before it
    // and what is left after it.
    for (const char* bone : {"Head", "Tail", "Neck"})
        odd.shapes.push_back(
            BodyShape{"box", bone, {}, {0.1f, 0.1f, 0.1f}, {}, Color::white(), std::nullopt});

    GameObject* part = skins->RootBone(manager->baseSkinned, odd, manager->skinHolder);
    EXPECT_TRUE(Logged("Unable to map bone \"Tail\""));
    auto* mesh = part->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_NE(mesh, nullptr);
    // The names stay complete even though mapping stops, so names and bones share their indices: 0
    // is Head, 1 is Tail, 2 is Neck.
    ASSERT_EQ(mesh->boneNames(), (std::vector<std::string>{"Head", "Tail", "Neck"}));
    const auto bones = mesh->bones();
    EXPECT_EQ(bones[0], skeleton->FindBone("Head"));
    EXPECT_NE(bones[1], skeleton->FindBone("Tail"));
    EXPECT_NE(bones[2], skeleton->FindBone("Neck")) << "mapping stops at the missing bone";
}

TEST_F(CharacterSkinTest, PreviewsChangePartsWithoutTellingTheDissolveEffect) {
    auto* manager = Character<CharacterSkinManager>(TypeBody::brawnix, 0);
    manager->ChangeSkin(0, 0, 0, 0, 0);
    const size_t known = manager->dissovling->skinnedMesh.size();
    // Emptied by hand, so anything TestSkin reported to the effect would show up.
    manager->dissovling->skinnedMesh.clear();
    manager->TestSkin(1, 1, 1, 1, 1);
    EXPECT_EQ(manager->shirt->name(), manager->data->shirt[1].name);
    EXPECT_TRUE(manager->dissovling->skinnedMesh.empty());
    // Changing one part fills the whole list again: it goes from empty back to the full count, not
    // just to the meshes of the shirt.
    manager->ChangeShirt(2);
    EXPECT_EQ(manager->dissovling->skinnedMesh.size(), known);
}

TEST_F(CharacterSkinTest, PunchTrailsTurnOffAndOn) {
    Skeleton* skeleton = NewSkeleton();
    GameObject* trail = game.world().CreateGameObject("Trail", skeleton->FindBone("RightHand"));
    trail->SetTag("PunchTrail");
    // Character would create the skeleton and the manager in one go. The tagged trail has to hang
    // on the hand before the manager is added, because the manager already has it in its list
    // right afterwards.
    auto* manager = BodyPartBuilder::AddSkin<CharacterSkinManager>(*skeleton, TypeBody::brawnix, 0);
    ASSERT_EQ(manager->punchTrail.size(), 1u);
    manager->TurnOffTrail();
    EXPECT_FALSE(trail->activeSelf());
    manager->TurnOnTrail();
    EXPECT_TRUE(trail->activeSelf());
}
