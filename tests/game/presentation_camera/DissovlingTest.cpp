/*
 * Drives Dissovling on a small body model and reads its effect back from the float and colour
 * properties of the meshes' materials. Two effects are followed over game time: a glow that starts
 * on a hit or on a new hand, waits and then fades, and a dissolve that starts on death and is
 * undone by a revival. The mesh list is gathered by GetAllSkinnedMesh, so the fixture calls it
 * once the body is complete, and a test that adds or removes a part calls it again. Several tests
 * overlap two effects and check that no earlier fade keeps writing.
 */
#include <gtest/gtest.h>

#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/World.h"
#include "presentation/glow/Dissovling.h"
#include "tests/harness/GameHarness.h"

namespace {

// A body model in the running game: a shirt with two materials and hands two levels down, the hands'
// material shared with another character.
class DissovlingTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Step(5.5f);
        World& w = game.world();
        GameObject* body = w.CreateGameObject("Body");
        shirt = w.CreateGameObject("Shirt", body->transform())->AddComponent<SkinnedMeshRenderer>();
        shirt->SetSharedMaterials({Material::Toon(), Material::Toon()});
        GameObject* holder = w.CreateGameObject("SkinHolder", body->transform());
        hands = w.CreateGameObject("Hands", holder->transform())->AddComponent<SkinnedMeshRenderer>();
        // Kept so the tests can compare the hands' current material with the one they were given,
        // which another character would still be using.
        shared = Material::Toon();
        hands->SetSharedMaterial(shared);
        dissovling = body->AddComponent<Dissovling>();
        dissovling->GetAllSkinnedMesh();
    }

    // This pair is fixed: a part added inside a test is not covered by the Expect helpers and
    // needs checks of its own, and both pointers must still be alive when a helper runs.
    std::vector<SkinnedMeshRenderer*> Meshes() { return {shirt, hands}; }
    // Every material of every mesh reads `value` for the float property.
    void ExpectFloat(const char* property, float value, float tolerance = 1e-5f) {
        // Goes through the renderer's current slots, so once the hands have their own copy this
        // reads the copy and not `shared`.
        for (SkinnedMeshRenderer* mesh : Meshes())
            for (auto& m : mesh->sharedMaterials())
                EXPECT_NEAR(m->GetFloat(property), value, tolerance) << property;
    }
    void ExpectColor(const char* property, Color c) {
        for (SkinnedMeshRenderer* mesh : Meshes())
            for (auto& m : mesh->sharedMaterials()) {
                Color got = m->GetColor(property);
                EXPECT_FLOAT_EQ(got.r, c.r);
                EXPECT_FLOAT_EQ(got.g, c.g);
                EXPECT_FLOAT_EQ(got.b, c.b);
                EXPECT_FLOAT_EQ(got.a, c.a);
            }
    }
    float GlowOfShirt() { return shirt->sharedMaterials()[0]->GetFloat("_IridescenceSize"); }

    GameHarness game;
    SkinnedMeshRenderer* shirt = nullptr;
    SkinnedMeshRenderer* hands = nullptr;
    MaterialPtr shared;
    Dissovling* dissovling = nullptr;
};

const Color kHitRed(1, 0, 0, 0.6f);
const Color kNone(0, 0, 0, 0);

// SkinHolder carries no mesh itself, so finding the hands means searching deeper than the body's
// direct children.
TEST_F(DissovlingTest, CollectsEveryNestedMeshAndKeepsItAnimatingOffScreen) {
    ASSERT_EQ(dissovling->skinnedMesh.size(), 2u);
    for (SkinnedMeshRenderer* mesh : Meshes())
        EXPECT_TRUE(mesh->updateWhenOffscreen);
}

// The flash by the clock: size 0 at once and at 0.2 s, between 1 and 5 at 0.4 s, and finished by
// 0.8 s with the colour cleared and the size at 5.
TEST_F(DissovlingTest, AHitFlashesRedThenFadesAndLeavesSharedMaterialsAlone) {
    dissovling->RimSkinnedMesh();
    ExpectColor("_IridescenceColor", kHitRed);
    ExpectFloat("_IridescenceSize", 0.0f);
    game.Step(0.2f);
    ExpectFloat("_IridescenceSize", 0.0f);  // still in the delay
    game.Step(0.2f);
    EXPECT_GT(GlowOfShirt(), 1.0f) << "eases from the material's rim size (1) towards 5";
    EXPECT_LT(GlowOfShirt(), 5.0f);
    game.Step(0.4f);
    ExpectColor("_IridescenceColor", kNone);
    ExpectFloat("_IridescenceSize", 5.0f);
    // An untouched material reads 5 as well, as the shirt does in the new-hand test, so this value
    // alone cannot tell the shared material from a finished flash. The pointer comparison below
    // settles it.
    EXPECT_FLOAT_EQ(shared->GetFloat("_IridescenceSize"), 5.0f);
    EXPECT_NE(hands->sharedMaterials()[0], shared) << "the glowing body has its own copy";

    // The rim colour is cleared on the body's own copies, while the shared material keeps a
    // visible alpha.
    dissovling->ResetRim();
    ExpectColor("_RimColor", kNone);
    EXPECT_NE(shared->GetColor("_RimColor").a, 0.0f);
}

// The second hit lands at 0.4 s, in the middle of the first fade. At 0.6 s the size is still 0
// because the new delay is running, and at 0.8 s the new flash is where a single one would be
// after 0.4 s.
TEST_F(DissovlingTest, TwoHitsWithinHalfASecondRestartTheFlash) {
    dissovling->RimSkinnedMesh();
    game.Step(0.4f);
    ASSERT_GT(GlowOfShirt(), 1.0f);
    dissovling->RimSkinnedMesh();
    ExpectFloat("_IridescenceSize", 0.0f);
    game.Step(0.2f);
    ExpectFloat("_IridescenceSize", 0.0f);  // the first fade no longer writes
    game.Step(0.2f);
    // Past the moment the first flash would have ended.
    ExpectColor("_IridescenceColor", kHitRed);
    EXPECT_GT(GlowOfShirt(), 1.0f);
    EXPECT_LT(GlowOfShirt(), 5.0f);
    // Now 0.9 s after the second hit, which is past the end of a whole flash.
    game.Step(0.5f);
    ExpectColor("_IridescenceColor", kNone);
    ExpectFloat("_IridescenceSize", 5.0f);
}

TEST_F(DissovlingTest, ANewHandGlowsInItsOwnColour) {
    const Color yellow(1, 0.91764706f, 0, 1);
    // Starts a glow on one renderer with its own colour. It stands at size 1 immediately, with no
    // dark phase as in a hit flash, and is over within 2.1 s.
    dissovling->StartRimSkinnedMeshRenderer(hands, yellow, 1.0f, 1.0f, 1.0f);
    Color got = hands->sharedMaterials()[0]->GetColor("_IridescenceColor");
    EXPECT_FLOAT_EQ(got.g, yellow.g);
    EXPECT_FLOAT_EQ(got.a, 1.0f);
    EXPECT_FLOAT_EQ(hands->sharedMaterials()[0]->GetFloat("_IridescenceSize"), 1.0f);
    EXPECT_FLOAT_EQ(shirt->sharedMaterials()[0]->GetFloat("_IridescenceSize"), 5.0f) << "one mesh only";
    game.Step(2.1f);
    EXPECT_FLOAT_EQ(hands->sharedMaterials()[0]->GetColor("_IridescenceColor").a, 0.0f);
    EXPECT_FLOAT_EQ(hands->sharedMaterials()[0]->GetFloat("_IridescenceSize"), 5.0f);
}

// Two clocks run here. The body's flash starts at 0 s and is over by 0.9 s; the hands' glow starts
// at 0.4 s, still waits at 0.9 s, grows by 1.7 s and is over by 2.7 s.
TEST_F(DissovlingTest, ANewHandsGlowDuringAHitFlashLeavesTheRestOfTheBodyFlashingToItsEnd) {
    const Color yellow(1, 0.91764706f, 0, 1);
    dissovling->RimSkinnedMesh();
    game.Step(0.4f);
    const float shirtGlow = GlowOfShirt();
    ASSERT_GT(shirtGlow, 1.0f);
    dissovling->StartRimSkinnedMeshRenderer(hands, yellow, 1.0f, 1.0f, 1.0f);
    game.Step(0.1f);
    EXPECT_GT(GlowOfShirt(), shirtGlow) << "the shirt's fade goes on";
    EXPECT_FLOAT_EQ(hands->sharedMaterials()[0]->GetFloat("_IridescenceSize"), 1.0f) << "the hands wait";
    game.Step(0.4f);
    for (const MaterialPtr& m : shirt->sharedMaterials()) {
        EXPECT_FLOAT_EQ(m->GetFloat("_IridescenceSize"), 5.0f);
        EXPECT_FLOAT_EQ(m->GetColor("_IridescenceColor").a, 0.0f);
    }
    // The body's flash clears the colour when it ends. If that reached the hands too, their yellow
    // would be gone halfway through their wait.
    EXPECT_FLOAT_EQ(hands->sharedMaterials()[0]->GetColor("_IridescenceColor").g, yellow.g)
        << "the end of the body's flash leaves the hands' own glow alone";
    EXPECT_FLOAT_EQ(hands->sharedMaterials()[0]->GetFloat("_IridescenceSize"), 1.0f);
    game.Step(0.8f);
    EXPECT_GT(hands->sharedMaterials()[0]->GetFloat("_IridescenceSize"), 1.0f);
    game.Step(1.0f);
    ExpectColor("_IridescenceColor", kNone);
    ExpectFloat("_IridescenceSize", 5.0f);
}

// The amount climbs by about 0.25 a second: 0.5 after 2 s and exactly 1 by 4.2 s. The hands
// dissolve through their own copy, so the shared material stays at 0.
TEST_F(DissovlingTest, ADeadBodyDissolvesInAboutFourSeconds) {
    dissovling->DissovleSkinnedMesh();
    game.Step(2.0f);
    ExpectFloat("_DissolveAmount", 0.5f, 0.03f);
    game.Step(2.2f);
    ExpectFloat("_DissolveAmount", 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_DissolveAmount"), 0.0f);
}

TEST_F(DissovlingTest, ARevivalDuringTheDissolveMakesTheBodySolidAtOnce) {
    dissovling->DissovleSkinnedMesh();
    game.Step(0.5f);
    dissovling->DissovleSkinnedMesh();  // a second death call must not leave a fade behind
    game.Step(1.0f);
    // 1.5 s after the first call the amount should be near 0.375, so 0.2 proves the fade is well
    // under way before the revival.
    ASSERT_GT(shirt->sharedMaterials()[0]->GetFloat("_DissolveAmount"), 0.2f);
    dissovling->Redissovling();
    ExpectFloat("_DissolveAmount", 0.0f);
    EXPECT_TRUE(dissovling->disssovleDic.empty());
    // A fade that survived the revival would write a value above 0 during this second.
    game.Step(1.0f);
    ExpectFloat("_DissolveAmount", 0.0f);

    dissovling->DissovleSkinnedMesh();  // the next death dissolves again
    game.Step(1.0f);
    EXPECT_GT(shirt->sharedMaterials()[0]->GetFloat("_DissolveAmount"), 0.2f);
}

TEST_F(DissovlingTest, APartPutOnDuringTheDissolveFadesFromTheNextDeathCallAndARevivalStopsBoth) {
    dissovling->DissovleSkinnedMesh();
    game.Step(1.0f);
    const float shirtBefore = shirt->sharedMaterials()[0]->GetFloat("_DissolveAmount");
    ASSERT_GT(shirtBefore, 0.2f);
    // Hung under the body, next to the shirt, so the next GetAllSkinnedMesh picks it up.
    SkinnedMeshRenderer* hair = game.world()
                                    .CreateGameObject("Hair", shirt->transform()->parent())
                                    ->AddComponent<SkinnedMeshRenderer>();
    hair->SetSharedMaterial(Material::Toon());
    dissovling->GetAllSkinnedMesh();
    dissovling->DissovleSkinnedMesh();  // the running fades go on; the hair starts from solid
    game.Step(1.0f);
    const float shirtNow = shirt->sharedMaterials()[0]->GetFloat("_DissolveAmount");
    const float hairNow = hair->sharedMaterials()[0]->GetFloat("_DissolveAmount");
    // The shirt goes from about 0.25 to 0.5 while the hair goes from 0 to 0.25, each at the usual
    // rate.
    EXPECT_NEAR(shirtNow - shirtBefore, 0.25f, 0.03f) << "one fade, not two";
    EXPECT_NEAR(hairNow, 0.25f, 0.03f);
    dissovling->Redissovling();
    game.Step(1.0f);
    ExpectFloat("_DissolveAmount", 0.0f);
    EXPECT_FLOAT_EQ(hair->sharedMaterials()[0]->GetFloat("_DissolveAmount"), 0.0f);
    EXPECT_TRUE(dissovling->disssovleDic.empty());
}

TEST_F(DissovlingTest, ARemovedPartIsSkippedAndDroppedOnTheNextRefresh) {
    dissovling->RimSkinnedMesh();
    dissovling->DissovleSkinnedMesh();
    // From here `hands` points to a destroyed mesh. The checks below read the shirt directly,
    // because the Expect helpers would go through both pointers.
    Destroy(hands->gameObject());
    game.StepFrames(1);
    // The list has not been gathered again yet, so these three calls must cope with the entry of
    // the removed hands.
    dissovling->RimSkinnedMesh();
    dissovling->DissovleSkinnedMesh();
    dissovling->Redissovling();
    game.Step(1.0f);
    EXPECT_FLOAT_EQ(shirt->sharedMaterials()[0]->GetFloat("_DissolveAmount"), 0.0f);
    dissovling->GetAllSkinnedMesh();
    ASSERT_EQ(dissovling->skinnedMesh.size(), 1u);
    EXPECT_EQ(dissovling->skinnedMesh[0].get(), shirt);
}

}  // namespace
