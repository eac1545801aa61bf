/*
 * Checks view culling and the cache that decides when a shadow map has to be redrawn. The frustum
 * tests build planes from a camera or an orthographic matrix and try boxes, spheres and swept
 * spheres against them. The cache tests feed casters through Frame(), which brackets one
 * Classify() call per caster between BeginFrame() and EndFrame(). Casters that stay still for long
 * enough become members of the cached map, and a redraw is expected when that membership changes
 * or the cache is invalidated.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShadowCasterCache.h"
#include "platform/render/ViewFrustum.h"
#include "platform/runtime/World.h"

namespace {

struct FrustumFixture : ::testing::Test {
    World world;
    Camera* cam = nullptr;
    void SetUp() override {
        world.MakeCurrent();
        RenderSystem::Of(world)->SetScreenSize(540, 960);
        cam = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 0, 0});  // looking along +z
        cam->nearClipPlane = 1.0f;
        cam->farClipPlane = 1000.0f;
    }
    // The world-to-camera matrix stands on the right because it is applied to a point first. The
    // frustum is built afresh on each call, so it reflects the camera's current transform and clip
    // planes.
    ViewFrustum View() const { return ViewFrustum(cam->projectionMatrix() * cam->worldToCameraMatrix()); }
};

TEST_F(FrustumFixture, BoxesInsideOutsideAndAcrossThePlanes) {
    struct Case {
        const char* what;
        Bounds box;
        bool visible;
    };
    // Each box is a centre and half sizes. The one across the far plane spans z 950 to 1050 around
    // the plane at 1000, and the one across the left edge spans x -70 to -10.
    const Case cases[] = {
        {"ahead", {{0, 0, 100}, {5, 5, 5}}, true},
        {"behind the camera", {{0, 0, -100}, {5, 5, 5}}, false},
        {"beyond the far plane", {{0, 0, 1200}, {5, 5, 5}}, false},
        {"across the far plane", {{0, 0, 1000}, {5, 5, 50}}, true},
        {"far to the right", {{500, 0, 100}, {5, 5, 5}}, false},
        {"above the top edge", {{0, 300, 100}, {5, 5, 5}}, false},
        {"across the left edge", {{-40, 0, 100}, {30, 5, 5}}, true},
        {"around the camera", {{0, 0, 0}, {50, 50, 50}}, true},
    };
    ViewFrustum view = View();
    for (const Case& c : cases) {
        EXPECT_EQ(view.Intersects(c.box), c.visible) << c.what;
        // Half the box's diagonal, so the sphere encloses it: extents of (5, 5, 5) give about
        // 8.66. A hidden box is not checked this way, since its larger sphere may still touch the
        // view.
        float radius = c.box.extents.magnitude();
        // A sphere around the box is never stricter than the box.
        if (c.visible) {
            EXPECT_TRUE(view.Intersects(c.box.center, radius)) << c.what;
        }
    }
    // Radius 10 reaches only z = -90, while radius 150 reaches z = 50, beyond the near plane at z
    // = 1.
    EXPECT_FALSE(view.Intersects(Vector3{0, 0, -100}, 10.0f));
    EXPECT_TRUE(view.Intersects(Vector3{0, 0, -100}, 150.0f));  // reaches past the near plane
}

// A caster out of view whose shadow, cast along the light, lands in view must still reach the shadow map.
TEST_F(FrustumFixture, ASweptSphereIsSeenWhenItsShadowMayFallIntoTheView) {
    struct Case {
        const char* what;
        Vector3 center;
        Vector3 sweep;
        bool visible;
    };
    // The sweep is an offset from the centre, not an end point. Going from y 400 by -800 ends at y
    // -400, so both ends are outside and only the path between them crosses the view. A sweep of
    // -100 stops at y 300, still above it.
    const Case cases[] = {
        {"inside, not swept", {0, 0, 100}, {0, 0, 0}, true},
        {"inside, swept out", {0, 0, 100}, {900, 0, 0}, true},
        {"right of the view, swept into it", {300, 0, 100}, {-300, 0, 0}, true},
        {"right of the view, swept further right", {300, 0, 100}, {300, 0, 0}, false},
        {"above the view, swept down past it", {0, 400, 100}, {0, -800, 0}, true},
        {"above the view, too short a sweep", {0, 400, 100}, {0, -100, 0}, false},
        {"behind the camera, swept behind it", {0, 0, -100}, {0, 0, -50}, false},
        {"behind the camera, swept ahead", {0, 0, -100}, {0, 0, 300}, true},
    };
    ViewFrustum view = View();
    for (const Case& c : cases) {
        EXPECT_EQ(view.IntersectsSwept(c.center, 10.0f, c.sweep), c.visible) << c.what;
        // Not swept, it is the plain sphere test.
        EXPECT_EQ(view.IntersectsSwept(c.center, 10.0f, Vector3{}), view.Intersects(c.center, 10.0f))
            << c.what;
    }
}

TEST_F(FrustumFixture, OrthographicBoxesAsTheShadowMapUsesThem) {
    // The planes lie at x and y of ±100 and at z 1 and 500. The first box spans x 70 to 110 and
    // crosses the side, the second starts at x 130, and the third starts at z 580.
    ViewFrustum box(Matrix4x4::Ortho(-100, 100, -100, 100, 1, 500));
    EXPECT_TRUE(box.Intersects(Bounds{{90, 0, 250}, {20, 1, 1}}));
    EXPECT_FALSE(box.Intersects(Bounds{{150, 0, 250}, {20, 1, 1}}));
    EXPECT_FALSE(box.Intersects(Bounds{{0, 0, 600}, {20, 20, 20}}));
}

// A rotated box no longer lines up with the axes, so its world bounds must enclose all eight
// transformed corners. Only containment is tested; a box larger than necessary would pass too.
TEST(ViewFrustumToWorld, ARotatedAndScaledBoxStaysInsideItsWorldBox) {
    Bounds local{{1, 2, 3}, {10, 2, 4}};
    Matrix4x4 m = Matrix4x4::TRS({100, -50, 7}, Quaternion::Euler(30, 45, 10), {2, 1, 3});
    Bounds world = ViewFrustum::ToWorld(local, m);
    // Each bit of k picks the minimum or maximum on one axis. For k = 5, binary 101, the corner is
    // max x, min y, max z.
    for (int k = 0; k < 8; ++k) {
        Vector3 corner{k & 1 ? local.max().x : local.min().x, k & 2 ? local.max().y : local.min().y,
                       k & 4 ? local.max().z : local.min().z};
        Vector3 p = m.MultiplyPoint3x4(corner);
        for (int axis = 0; axis < 3; ++axis) {
            float v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
            float lo = axis == 0 ? world.min().x : axis == 1 ? world.min().y : world.min().z;
            float hi = axis == 0 ? world.max().x : axis == 1 ? world.max().y : world.max().z;
            EXPECT_GE(v, lo - 1e-3f);
            EXPECT_LE(v, hi + 1e-3f);
        }
    }
}

// One frame of the cache for a set of casters: returns whether the cached map must be drawn again.
struct Caster {
    int key;
    Vector3 position;
    // Raising this number stands for changed mesh contents while key and position remain the same.
    uint64_t meshVersion = 1;
};
// A caster left out of the list is simply not classified in that frame, which is how the tests
// make one disappear. When members is given, it receives the Classify() results in caster order.
bool Frame(ShadowCasterCache& cache, const std::vector<Caster>& casters,
           std::vector<bool>* members = nullptr) {
    cache.BeginFrame();
    if (members) members->clear();
    for (const Caster& c : casters) {
        // Static, so a key has the same address in every call and the cache can recognise its
        // caster between frames. Keys must stay within 0 to 15.
        static int keys[16];
        bool m = cache.Classify(&keys[c.key], Matrix4x4::Translate(c.position), 7, c.meshVersion);
        if (members) members->push_back(m);
    }
    return cache.EndFrame();
}

TEST(ShadowCasterCache, StillCastersJoinOnceAndTheMapIsRedrawnOnlyWhenTheyChange) {
    ShadowCasterCache cache;
    std::vector<Caster> casters{{0, {0, 0, 0}}, {1, {5, 0, 0}}};
    EXPECT_TRUE(Frame(cache, casters));  // the first map
    int redraws = 0;
    // Counting starts at 1 because the frame above was already the first still one. After this
    // loop the casters have been seen kStillFrames times, and the next frame lets them join.
    for (uint64_t f = 1; f < ShadowCasterCache::kStillFrames; ++f)
        redraws += Frame(cache, casters);
    EXPECT_EQ(redraws, 0) << "nobody has been still long enough yet";
    std::vector<bool> members;
    // Both casters join in the same frame, so a single redraw covers them.
    EXPECT_TRUE(Frame(cache, casters, &members));
    EXPECT_EQ(members, (std::vector<bool>{true, true}));
    EXPECT_FALSE(Frame(cache, casters));
    EXPECT_FALSE(Frame(cache, casters));

    struct Change {
        const char* what;
        std::vector<Caster> next;
    };
    const Change changes[] = {
        {"a member moves", {{0, {0, 0, 1}}, {1, {5, 0, 0}}}},
        {"a member's mesh changes", {{0, {0, 0, 0}, 2}, {1, {5, 0, 0}}}},
        {"a member is gone", {{1, {5, 0, 0}}}},
    };
    for (const Change& c : changes) {
        ShadowCasterCache fresh;
        // Runs kStillFrames + 1 frames, the same number as above, so that both casters are members
        // before the change.
        for (uint64_t f = 0; f <= ShadowCasterCache::kStillFrames; ++f)
            Frame(fresh, casters);
        ASSERT_EQ(fresh.MemberCount(), 2u);
        EXPECT_TRUE(Frame(fresh, c.next, &members)) << c.what;
        // The altered or missing caster loses its membership, while the untouched one keeps its
        // own.
        EXPECT_EQ(fresh.MemberCount(), 1u) << c.what;
        EXPECT_FALSE(Frame(fresh, c.next)) << c.what << ": the remaining member needs no second redraw";
    }

    // The casters have not changed, so the redraw comes from the invalidation alone, and it is
    // needed only once.
    cache.Invalidate();
    EXPECT_TRUE(Frame(cache, casters)) << "the light turned";
    EXPECT_FALSE(Frame(cache, casters));
}

TEST(ShadowCasterCache, ACasterThatKeepsMovingNeverJoinsNorRedrawsTheMap) {
    ShadowCasterCache cache;
    std::vector<Caster> casters{{0, {0, 0, 0}}, {1, {0, 0, 0}}};
    // The result is dropped so that the first map does not count towards the redraws below.
    Frame(cache, casters);
    int redraws = 0;
    for (int f = 1; f < 200; ++f) {
        // Starting from f = 1 makes the position differ from the previous one in every frame,
        // including the first of the loop.
        casters[1].position.x = static_cast<float>(f);
        redraws += Frame(cache, casters);
    }
    EXPECT_EQ(redraws, 1) << "only when the still one joined";
    EXPECT_EQ(cache.MemberCount(), 1u);
}

}  // namespace
