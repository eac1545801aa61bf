/*
 * Checks particle emission, lifetime and collisions, and the mesh built for a line. The particle
 * tests share a fixture with a one-off burst, adjust its settings, advance the world and then
 * count particles or callbacks. Their expected counts depend on how the elapsed time compares with
 * the emitter's duration and the particles' lifetime. The line test builds the ribbon directly,
 * without stepping the world.
 */
#include <gtest/gtest.h>

#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/World.h"

namespace {

struct ParticleFixture : ::testing::Test {
    World world;
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        world.MakeCurrent();
        RenderSystem::Of(world);
        GameObject* go = world.CreateGameObject("Hit");
        go->transform()->SetPosition({0, 2, 0});
        ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->bursts = {{0.0f, 12}};
        // The lifetime exceeds the duration, leaving a span in which emission is over but the
        // particles are still alive.
        ps->startLifetime = 2;
        ps->duration = 1;
    }
};

TEST_F(ParticleFixture, ABurstAtPlayThenNothingUntilPlayedAgain) {
    world.Step(1.0f / 60);  // plays on awake
    EXPECT_EQ(ps->particleCount(), 12);
    // About 1.22 s have passed: beyond the duration of 1, short of the lifetime of 2. The next
    // second takes the total past 2 and the particles expire.
    world.StepSeconds(1.2f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 12);
    world.StepSeconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    world.Step(1.0f / 60);
    EXPECT_EQ(ps->particleCount(), 12);
    // With these arguments the live particles are removed at once, whereas the plain Stop() in the
    // next test leaves them alive.
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, LoopingRateEmitsSteadilyAndStopEndsEmission) {
    ps->bursts.clear();
    ps->loop = true;
    ps->rateOverTime = 30;
    ps->startLifetime = 10;
    ps->maxParticles = 1000;
    world.StepSeconds(2.0f);
    // 30 per second over 2 s gives 60, with a margin of 2 for rounding at frame boundaries. The
    // lifetime of 10 s means none has expired by the end of the test.
    EXPECT_NEAR(ps->particleCount(), 60, 2);
    ps->Stop();
    int before = ps->particleCount();
    world.StepSeconds(1.0f);
    EXPECT_EQ(ps->particleCount(), before);
}

TEST_F(ParticleFixture, CollisionsReportEveryHitAndTheFirstOnce) {
    ps->gravityModifier = 1;
    ps->startSpeed = 1;
    ps->collision = true;
    ps->collideWithPlane = true;
    ps->planeY = 0;
    int hits = 0, firsts = 0;
    Vector3 firstPoint;
    ps->onParticleCollision = [&](const ParticleCollisionEvent&) { ++hits; };
    ps->onFirstCollision = [&](const ParticleCollisionEvent& e) {
        ++firsts;
        firstPoint = e.intersection;
    };
    world.StepSeconds(1.5f);
    // Each of the 12 particles dies on its first contact, so it reports one hit.
    EXPECT_EQ(hits, 12);
    EXPECT_EQ(firsts, 1);
    EXPECT_NEAR(firstPoint.y, 0, 1e-4f);
    EXPECT_EQ(ps->particleCount(), 0);  // killed on collision
    // A hook (physics in the game) is asked before the plane.
    GameObject* wall = world.CreateGameObject("Wall");
    // With the plane switched off, a hit can come only from the hook.
    ps->collideWithPlane = false;
    ps->collisionQuery = [&](Vector3 from, Vector3 to, ParticleCollisionEvent& hit) {
        // True only for the step that crosses y = 1.5 downwards, so particles already below it are
        // not reported again.
        if (from.y >= 1.5f && to.y < 1.5f) {
            hit = {Vector3{to.x, 1.5f, to.z}, Vector3::up(), wall};
            return true;
        }
        return false;
    };
    GameObject* struck = nullptr;
    ps->onFirstCollision = [&](const ParticleCollisionEvent& e) { struck = e.other; };
    // Playing again also rearms the first-collision callback, which had already fired in the
    // earlier run.
    ps->Play();
    world.StepSeconds(1.5f);
    EXPECT_EQ(struck, wall);
}

TEST(LineRenderer, RibbonHasTwoVerticesPerPointAndTheGivenWidth) {
    World world;
    world.MakeCurrent();
    auto* line = world.CreateGameObject("Path")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {0, 0, 5}, {5, 0, 5}});
    line->startWidth = line->endWidth = 0.5f;
    line->alignment = LineRenderer::Alignment::Local;
    Mesh m;
    std::vector<Color> colors;
    line->BuildRibbon({0, 10, 0}, m, colors);
    // Three points give 3 * 2 = 6 vertices, and the two segments between them give 2 * 2 * 3 = 12
    // indices.
    ASSERT_EQ(m.vertices.size(), 6u);
    EXPECT_EQ(m.triangles.size(), 12u);
    EXPECT_EQ(colors.size(), 6u);
    EXPECT_NEAR(Vector3::Distance(m.vertices[0], m.vertices[1]), 0.5f, 1e-4f);
    EXPECT_NEAR(m.vertices[0].y, 0, 1e-4f);  // lies on the ground
    // A single point has no segment to draw, so the reused mesh must be emptied rather than keep
    // the previous ribbon.
    line->SetPositionCount(1);
    line->BuildRibbon({0, 10, 0}, m, colors);
    EXPECT_TRUE(m.vertices.empty());
}

}  // namespace
