/*
 * Checks the static Physics queries (overlaps, checks, ray and sphere casts) and the triangles
 * that colliders hand out. The fixture sets a few colliders on different layers around the origin,
 * and tests add their own, often far away or on another layer so that the shared ones do not
 * interfere. Many tests move, resize or rescale something and query straight away or after one
 * Step, which fixes what a query must pick up by itself: poses and layers at once, scale after the
 * next step. Expected hits and misses are bracketed closely around computed surfaces.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/runtime/Log.h"

namespace {

// The four colliders sit on Ground, Character, Skin and the default layer, the zone being a
// trigger. All come within 10 of (0, 1, 0), so a mask or trigger setting alone decides what the
// wide overlap returns.
class QueryTest : public PhysicsFixture {
protected:
    void SetUp() override {
        floor = Floor();
        fighter = Sphere("Fighter", {2, 1, 0}, 0.5f, Layers::Character);
        skin = Sphere("Skin", {-2, 1, 0}, 0.5f, Layers::Skin);
        zone = Box("Zone", {0, 1, 4}, {1, 1, 1});
        zone->isTrigger = true;
    }
    static bool Has(const std::vector<Collider*>& found, const Collider* c) {
        return std::find(found.begin(), found.end(), c) != found.end();
    }

    BoxCollider* floor = nullptr;
    SphereCollider* fighter = nullptr;
    SphereCollider* skin = nullptr;
    BoxCollider* zone = nullptr;
};

TEST_F(QueryTest, OverlapSphereHonoursLayerMasksAndTriggers) {
    const auto all = Physics::OverlapSphere({0, 1, 0}, 10.0f);
    // Floor, fighter, skin and zone: triggers count unless the call or the system says otherwise.
    EXPECT_EQ(all.size(), 4u);
    const auto characters = Physics::OverlapSphere({0, 1, 0}, 10.0f, LayerMask::Of(Layers::Character));
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0], fighter);
    const auto two = Physics::OverlapSphere({0, 1, 0}, 10.0f, LayerMask::GetMask({"Character", "Skin"}));
    EXPECT_EQ(two, (std::vector<Collider*>{fighter, skin}));  // in the order they were enabled
    EXPECT_FALSE(Has(
        Physics::OverlapSphere({0, 1, 0}, 10.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore), zone));
    // The system-wide setting only supplies the default; an explicit Collide below still finds the
    // zone.
    physics.queriesHitTriggers = false;
    EXPECT_FALSE(Has(Physics::OverlapSphere({0, 1, 0}, 10.0f), zone));
    EXPECT_TRUE(
        Has(Physics::OverlapSphere({0, 1, 0}, 10.0f, Physics::AllLayers, QueryTriggerInteraction::Collide),
            zone));
    // Out of reach.
    EXPECT_TRUE(Physics::OverlapSphere({0, 1, 0}, 1.4f, LayerMask::Of(Layers::Character)).empty());
}

struct BoxCase {
    float yawDegrees;
    bool hitsFighter;
};

class OrientedBoxTest : public QueryTest, public ::testing::WithParamInterface<BoxCase> {};

// A hit box reaching 2.5 units forward from the origin, turned about y.
TEST_P(OrientedBoxTest, FollowsTheBoxOrientation) {
    const BoxCase c = GetParam();
    const Quaternion facing = Quaternion::Euler(0, c.yawDegrees, 0);
    // Turning the offset with the box keeps its near end at the origin. The fighter is 2 away with
    // radius 0.5 and the box is 0.3 to each side: at yaw 80 it lies 2 * sin(10), about 0.35, off
    // the axis and is hit, at yaw 45 it lies 1.41 off and is missed.
    const Vector3 center = Vector3(0, 1, 0) + facing * Vector3(0, 0, 1.25f);
    const auto found =
        Physics::OverlapBox(center, {0.3f, 0.3f, 1.25f}, facing, LayerMask::Of(Layers::Character));
    EXPECT_EQ(Has(found, fighter), c.hitsFighter);
}

// The fighter stands at +x: yaw 90 faces it, yaw 0 and 45 look past it, yaw -90 turns away.
INSTANTIATE_TEST_SUITE_P(Yaws, OrientedBoxTest,
                         ::testing::Values(BoxCase{90, true}, BoxCase{0, false}, BoxCase{45, false},
                                           BoxCase{-90, false}, BoxCase{80, true}),
                         [](const auto& info) {
                             const int yaw = static_cast<int>(info.param.yawDegrees);
                             // Test names may hold only letters, digits and underscores, so the
                             // sign is spelled out: -90 becomes YawMinus90.
                             return std::string(yaw < 0 ? "YawMinus" : "Yaw") + std::to_string(std::abs(yaw));
                         });

TEST_F(QueryTest, RaycastReportsPointNormalDistanceAndCollider) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, Vector3::down(), hit, 100.0f));
    EXPECT_EQ(hit.collider, fighter);
    // The ball's top is at 1 + 0.5 = 1.5, which is 3.5 below the ray's start.
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_EQ(hit.transform(), fighter->transform());

    // Only the ground layer: the ray goes through the fighter.
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, Vector3::down(), hit, 1000.0f, LayerMask::Of(Layers::Ground)));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({2, 5, 0}, Vector3::down(), 4.0f, LayerMask::Of(Layers::Ground)));

    // Triggers: skipped when asked.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, 10.0f));
    EXPECT_EQ(hit.collider, zone);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, 10.0f, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));

    const auto all = Physics::RaycastAll({-5, 1, 0}, Vector3::right(), 20.0f);
    ASSERT_EQ(all.size(), 2u);
    // Nearest first along the ray. The skin was added after the fighter, so the order of enabling
    // would give the reverse.
    EXPECT_EQ(all[0].collider, skin);
    EXPECT_EQ(all[1].collider, fighter);
}

TEST_F(QueryTest, SphereCastSkipsWhatItStartsInAndHitsAhead) {
    // A projectile with its own sphere collider casting forward, as it does every step.
    auto* shot = Sphere("Shot", {-6, 1, 0}, 0.25f);
    RaycastHit hit;
    // The shot sits on the default layer and is not masked out, so only the rule about starting
    // overlaps keeps it from being the hit.
    ASSERT_TRUE(Physics::SphereCast(shot->transform()->position(), 0.25f, Vector3::right(), hit, 10.0f));
    EXPECT_EQ(hit.collider, skin);
    // The spheres touch when their centres are 0.5 + 0.25 apart, at x = -2.75, so the centre
    // travels 3.25 from -6; the cast limited to 3.0 falls short.
    EXPECT_NEAR(hit.distance, 3.25f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
    EXPECT_FALSE(Physics::SphereCast({-6, 1, 0}, 0.25f, Vector3::right(), hit, 3.0f));
    // Fails only if the cast reports something other than the fighter, such as the skin, which
    // this mask leaves out.
    EXPECT_FALSE(Physics::SphereCast({-6, 1, 0}, 0.25f, Vector3::right(), hit, 10.0f,
                                     LayerMask::Of(Layers::Character) | LayerMask::Of(Layers::Water)) &&
                 hit.collider != fighter);
}

TEST_F(QueryTest, CheckSphereFindsGroundUnderACharacter) {
    const LayerMask ground = LayerMask::GetMask({"Ground"});
    EXPECT_TRUE(Physics::CheckSphere({5, 0.5f, 5}, 1.0f, ground));
    EXPECT_FALSE(Physics::CheckSphere({5, 1.5f, 5}, 1.0f, ground));
    EXPECT_FALSE(Physics::CheckSphere({5, 0.5f, 5}, 1.0f, LayerMask::Of(Layers::Character)));
}

TEST_F(QueryTest, QueriesSeeMovesAndLayerChangesAtOnce) {
    // No Step runs in this test, so each query has to bring in the change before it by itself.
    fighter->transform()->SetPosition({20, 1, 20});
    EXPECT_TRUE(Physics::CheckSphere({20, 1, 20}, 0.1f, LayerMask::Of(Layers::Character)));
    EXPECT_FALSE(Physics::CheckSphere({2, 1, 0}, 0.1f, LayerMask::Of(Layers::Character)));
    fighter->gameObject()->SetLayer(Layers::Ragdoll);
    EXPECT_FALSE(Physics::CheckSphere({20, 1, 20}, 0.1f, LayerMask::Of(Layers::Character)));
    EXPECT_TRUE(Physics::CheckSphere({20, 1, 20}, 0.1f, LayerMask::Of(Layers::Ragdoll)));
    // A collider sized right after it was added is queried with its new size.
    auto* wide = Box("Wide", {0, 1, -10}, {1, 1, 1}, Layers::Water);
    wide->size = {8, 1, 1};
    EXPECT_TRUE(Physics::CheckSphere({3.5f, 1, -10}, 0.1f, LayerMask::Of(Layers::Water)));
    // Disabled colliders are gone.
    skin->SetEnabled(false);
    EXPECT_TRUE(Physics::OverlapSphere({-2, 1, 0}, 0.1f, LayerMask::Of(Layers::Skin)).empty());
}

TEST_F(QueryTest, MeshColliderIsRaycastAndTriangulated) {
    GameObject* go = Object("Ramp", {0, 0, -20}, Layers::Ground);
    auto* mesh = go->AddComponent<MeshCollider>();
    // A quad from (0,0,0) to (4,2,4) rising along x.
    mesh->SetTriangles({{0, 0, 0}, {4, 2, 0}, {4, 2, 4}, {0, 0, 4}}, {0, 3, 2, 0, 2, 1});
    RaycastHit hit;
    // With the object at z = -20 the ray meets the quad at local x = 2, halfway up its rise of 2,
    // hence y = 1.
    ASSERT_TRUE(Physics::Raycast({2, 10, -18}, Vector3::down(), hit, 20.0f, LayerMask::Of(Layers::Ground)));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    // The winding 0, 3, 2 gives (0, 0, 4) x (4, 2, 4) = (-8, 16, 0), a normal leaning up and back
    // along -x with y about 0.89.
    EXPECT_GT(hit.normal.y, 0.8f);
    EXPECT_LT(hit.normal.x, 0.0f);

    std::vector<Vector3> vertices;
    std::vector<int> indices;
    mesh->GetWorldTriangles(vertices, indices);
    ASSERT_EQ(indices.size(), 6u);
    EXPECT_EQ(vertices[1], Vector3(4, 2, -20));

    // Indices past the vertices drop the mesh with a message.
    Log::Capture capture;
    // One vertex but indices up to 2. The earlier quad is not kept either: the same ray then
    // reaches the floor, which extends beneath it to z = -20.
    mesh->SetTriangles({{0, 0, 0}}, {0, 1, 2});
    EXPECT_TRUE(capture.Contains("[physics] MeshCollider on 'Ramp'"));
    Step();
    ASSERT_TRUE(Physics::Raycast({2, 10, -18}, Vector3::down(), hit, 20.0f, LayerMask::Of(Layers::Ground)));
    EXPECT_EQ(hit.collider, floor);
}

TEST_F(QueryTest, WorldTrianglesFaceOutward) {
    auto* box = Box("Crate", {10, 2, 10}, {2, 4, 6}, Layers::Default, Quaternion::Euler(0, 30, 0));
    auto* capsule = Object("Pole", {-10, 2, 10})->AddComponent<CapsuleCollider>();
    for (Collider* c : std::vector<Collider*>{box, capsule, fighter}) {
        std::vector<Vector3> v;
        std::vector<int> idx;
        c->GetWorldTriangles(v, idx);
        ASSERT_FALSE(idx.empty());
        ASSERT_EQ(idx.size() % 3, 0u);
        const Vector3 centre = c->WorldCenter();
        for (size_t i = 0; i < idx.size(); i += 3) {
            const Vector3 a = v[idx[i]], b = v[idx[i + 1]], d = v[idx[i + 2]];
            // For a convex shape, a triangle faces outward when its normal points away from the
            // shape's centre, so the dot product with the centroid's offset must be positive.
            // Swapping two indices would flip the sign.
            const Vector3 n = Vector3::Cross(b - a, d - a);
            EXPECT_GT(Vector3::Dot(n, (a + b + d) / 3.0f - centre), 0.0f)
                << c->name() << " triangle " << i / 3;
        }
    }
    std::vector<Vector3> v;
    std::vector<int> idx;
    box->GetWorldTriangles(v, idx);
    // Corners are shared between faces: 8 vertices, and 6 faces of 2 triangles make 36 indices.
    EXPECT_EQ(v.size(), 8u);
    EXPECT_EQ(idx.size(), 36u);
}

}  // namespace

namespace {

// Target searches use a sphere far larger than the arena, also on a map placed high above the hub.
TEST_F(QueryTest, HugeSearchSphereFindsEveryShapeInside) {
    const Vector3 high{0, 10000, 0};
    std::vector<Collider*> expected;
    expected.push_back(Sphere("S", high + Vector3(30, 1, 0), 0.5f, Layers::Character));
    expected.push_back(Box("B", high + Vector3(-40, 1, 12), {1, 2, 1}, Layers::Character));
    auto* cap = Object("C", high + Vector3(5, 1, -60), Layers::Character)->AddComponent<CapsuleCollider>();
    expected.push_back(cap);
    auto* cc = Object("H", high + Vector3(0, 0, 3), Layers::Character)->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    expected.push_back(cc);
    // The fighter near the origin is about 9999 from this centre, and its radius adds 0.5 more
    // reach, so it is inside by a margin of about 1.5, small beside the search radius.
    const auto found = Physics::OverlapSphere(high, 10000.0f, LayerMask::Of(Layers::Character));
    for (Collider* c : expected)
        EXPECT_TRUE(Has(found, c)) << c->name();
    // The fighters of the hub below are within reach too, so a search never misses one.
    EXPECT_TRUE(Has(found, fighter));
}

}  // namespace

namespace {

// A game bug that writes NaN must not reach Bullet's broadphase; it is reported and the rest carries on.
TEST_F(QueryTest, NonFinitePosesAndArgumentsAreRefusedWithAMessage) {
    Log::Capture capture;
    const float nan = std::nanf("");
    fighter->transform()->SetPosition({nan, 1, 0});
    EXPECT_TRUE(Physics::CheckSphere({2, 1, 0}, 0.1f, LayerMask::Of(Layers::Character)));  // last sound pose
    EXPECT_TRUE(capture.Contains("[physics] 'Fighter' has a non-finite position"));
    EXPECT_TRUE(Physics::OverlapSphere({nan, 0, 0}, 1.0f).empty());
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, nan, 0}, hit));
    EXPECT_TRUE(capture.Contains("[physics] Raycast with a non-finite argument"));
    auto* cc = Object("Hero", {0, 0.1f, 5}, Layers::Character)->AddComponent<CharacterController>();
    EXPECT_EQ(cc->Move({nan, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc->transform()->position(), Vector3(0, 0.1f, 5));
    // Steps run while the fighter's bad position has not been replaced yet; the finite one that
    // follows must be accepted again.
    Step(3);
    fighter->transform()->SetPosition({7, 1, 0});
    EXPECT_TRUE(Physics::CheckSphere({7, 1, 0}, 0.1f, LayerMask::Of(Layers::Character)));
}

}  // namespace

namespace {

TEST_F(QueryTest, ObjectScaleScalesShapesAndChangesApplyAtTheNextStep) {
    struct Case {
        const char* name;
        Collider* collider;
        Vector3 inside;   // within the scaled shape only
        Vector3 outside;  // beyond it
    };
    auto* box = Box("Crate", {0, 20, 0}, {1, 1, 1}, Layers::Water);
    // Half width becomes 0.5 * 4 = 2, so 1.8 is inside and 2.2 outside.
    box->transform()->SetLocalScale({4, 1, 1});
    auto* ball = Sphere("Ball", {10, 20, 0}, 0.5f, Layers::Water);
    // The radius follows the y scale here: 0.5 * 3 = 1.5, bracketed by probes 1.4 and 1.6 above
    // the centre.
    ball->transform()->SetLocalScale({1, 3, 1});
    auto* pole = Object("Pole", {20, 20, 0}, Layers::Water)->AddComponent<CapsuleCollider>();
    pole->direction = 0;  // along x: 2 long
    pole->transform()->SetLocalScale({2, 1, 1});
    Step();
    const Case cases[] = {{"box", box, {1.8f, 20, 0}, {2.2f, 20, 0}},
                          {"sphere", ball, {10, 21.4f, 0}, {10, 21.6f, 0}},
                          {"capsule", pole, {21.9f, 20, 0}, {22.1f, 20, 0}}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Has(Physics::OverlapSphere(c.inside, 0.01f, LayerMask::Of(Layers::Water)), c.collider))
            << c.name;
        EXPECT_FALSE(Has(Physics::OverlapSphere(c.outside, 0.01f, LayerMask::Of(Layers::Water)), c.collider))
            << c.name;
    }
    // Scale still applies to the new size: 0.5 * 4 = 2 wide, so the edge moves in from 2 to 1.
    box->size = {0.5f, 1, 1};
    Step();
    EXPECT_FALSE(Physics::CheckSphere({1.8f, 20, 0}, 0.01f, LayerMask::Of(Layers::Water)));
    EXPECT_TRUE(Physics::CheckSphere({0.9f, 20, 0}, 0.01f, LayerMask::Of(Layers::Water)));
}

TEST_F(QueryTest, MovesAndRescalesReachQueriesAfterOtherCollidersWentAway) {
    const LayerMask water = LayerMask::Of(Layers::Water);
    std::vector<SphereCollider*> balls;
    for (int i = 0; i < 5; ++i)
        balls.push_back(Sphere("Ball", {10.0f * static_cast<float>(i), 30, 0}, 0.5f, Layers::Water));
    // A body, its collider on a child: the body's pose carries it.
    GameObject* crate = Object("Crate", {0, 30, 10}, Layers::Water);
    auto* body = crate->AddComponent<Rigidbody>();
    // Without gravity the crate stays put through the steps, so later positions can be compared
    // with fixed numbers.
    body->useGravity = false;
    auto* lid = Sphere("Lid", {0, 31, 10}, 0.5f, Layers::Water);
    // The lid is 1 above the crate and has to keep that offset, so a crate at x = 40 carries it to
    // (40, 31, 10).
    lid->transform()->SetParent(crate->transform());
    // A collider whose parent is rescaled after it was first synced.
    GameObject* holder = Object("Holder", {0, 30, -10}, Layers::Water);
    auto* held = Sphere("Held", {0, 30, -10}, 0.5f, Layers::Water);
    held->transform()->SetParent(holder->transform());
    Step();
    // Removing colliders in the middle reorders what is left; every one must still follow its Transform.
    balls[0]->SetEnabled(false);
    // One ball leaves by being disabled and the next by being destroyed, so both ways of removal
    // come before the moves.
    world.Destroy(balls[1]->gameObject());
    Step();
    for (int i = 2; i < 5; ++i) {
        const Vector3 to{10.0f * static_cast<float>(i), 30, 50};
        balls[i]->transform()->SetPosition(to);
        EXPECT_TRUE(Has(Physics::OverlapSphere(to, 0.1f, water), balls[i])) << i;
        EXPECT_FALSE(
            Has(Physics::OverlapSphere({10.0f * static_cast<float>(i), 30, 0}, 0.1f, water), balls[i]))
            << i;
    }
    // A dynamic body moved by game code is teleported, its child collider with it.
    crate->transform()->SetPosition({40, 30, 10});
    EXPECT_TRUE(Has(Physics::OverlapSphere({40, 31, 10}, 0.1f, water), lid));
    EXPECT_FALSE(Has(Physics::OverlapSphere({0, 31, 10}, 0.1f, water), lid));
    Step();
    // After a step the body must still be at the new place, not returned to the simulated pose it
    // had before.
    EXPECT_NEAR(body->position().x, 40.0f, 1e-3f);
    // Scale reaches the shape at the next step.
    holder->transform()->SetLocalScale({3, 3, 3});
    Step();
    // The child's radius grows to 0.5 * 3 = 1.5 through its parent. Both share one position, so
    // the scale does not shift the centre.
    EXPECT_TRUE(Has(Physics::OverlapSphere({1.3f, 30, -10}, 0.01f, water), held));
    EXPECT_FALSE(Has(Physics::OverlapSphere({1.7f, 30, -10}, 0.01f, water), held));
}

TEST_F(QueryTest, OverlapSphereMeetsEachShapeAtItsSurface) {
    struct Case {
        const char* name;
        Collider* collider;
        Vector3 surface;  // a point on the collider's surface
        Vector3 out;      // the outward direction there
    };
    const float probe = 0.2f;
    auto* ball = Sphere("Ball", {0, 40, 0}, 0.5f, Layers::Water);
    // Along x, turned to lie along z.
    auto* pole = Object("Pole", {10, 40, 0}, Layers::Water)->AddComponent<CapsuleCollider>();
    // Direction 0 is the x axis; the yaw of 90 lays it along z. Height counts the round ends, so
    // 2.0 puts the tip at z = 1.0, not 1.25.
    pole->direction = 0;
    pole->radius = 0.25f;
    pole->height = 2.0f;
    pole->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // A bone: a body with its capsule off its centre.
    GameObject* bone = Object("Bone", {20, 40, 0}, Layers::Water);
    auto* limb = bone->AddComponent<CapsuleCollider>();
    // Centre 0.5 and height 1 span y from 40 to 41, so the limb's tip is found only if the centre
    // offset is kept when a body carries the shape.
    limb->center = {0, 0.5f, 0};
    limb->radius = 0.25f;
    limb->height = 1.0f;
    bone->AddComponent<Rigidbody>()->isKinematic = true;
    // Left at its defaults, which the two surface points take as a capsule 2 tall and 0.5 in
    // radius, centred on the object.
    auto* walker = Object("Walker", {30, 40, 0}, Layers::Water)->AddComponent<CharacterController>();
    auto* crate = Box("Crate", {40, 40, 0}, {1, 1, 1}, Layers::Water, Quaternion::Euler(0, 45, 0));
    Step();
    // Unit direction of the turned crate's face: both components are sqrt(0.5), about 0.707, and
    // the face centre lies 0.5 along it, 0.354 on x and on z.
    const float diagonal = std::sqrt(0.5f);
    const Case cases[] = {
        {"sphere", ball, {0.5f, 40, 0}, {1, 0, 0}},
        {"capsule end", pole, {10, 40, 1.0f}, {0, 0, 1}},
        {"capsule side", pole, {10.25f, 40, 0.5f}, {1, 0, 0}},
        {"body's capsule", limb, {20, 41.0f, 0}, {0, 1, 0}},
        {"controller", walker, {30, 41.0f, 0}, {0, 1, 0}},
        {"controller side", walker, {29.5f, 40, 0}, {-1, 0, 0}},
        {"turned box", crate, {40 + 0.5f * diagonal, 40, 0.5f * diagonal}, {diagonal, 0, diagonal}},
    };
    const LayerMask water = LayerMask::Of(Layers::Water);
    for (const Case& c : cases) {
        // The probe's centre is 0.18 off the surface and then 0.22, with radius 0.2, so each
        // shape's surface is held to within 0.02 at the listed points.
        EXPECT_TRUE(
            Has(Physics::OverlapSphere(c.surface + c.out * (probe - 0.02f), probe, water), c.collider))
            << c.name;
        EXPECT_FALSE(
            Has(Physics::OverlapSphere(c.surface + c.out * (probe + 0.02f), probe, water), c.collider))
            << c.name;
        EXPECT_EQ(Physics::CheckSphere(c.surface + c.out * (probe - 0.02f), probe, water), true) << c.name;
    }
}

TEST_F(QueryTest, AQueryOnOtherLayersLeavesNoMoveBehind) {
    GameObject* bone = Object("Bone", {0, 30, 30}, Layers::Ragdoll);
    auto* limb = bone->AddComponent<SphereCollider>();
    limb->radius = 0.5f;
    // The limb is carried by a body and the post has none, so both ways of following a Transform
    // are covered.
    bone->AddComponent<Rigidbody>()->isKinematic = true;
    auto* post = Sphere("Post", {10, 30, 30}, 0.5f, Layers::Water);
    Step();
    bone->transform()->SetPosition({0, 30, 60});
    post->transform()->SetPosition({10, 30, 60});
    // Sees neither; must not leave them unsynced for the next query.
    EXPECT_TRUE(Physics::OverlapSphere({5, 30, 60}, 20.0f, LayerMask::Of(Layers::Character)).empty());
    const LayerMask both = LayerMask::GetMask({"Ragdoll", "Water"});
    EXPECT_TRUE(Has(Physics::OverlapSphere({0, 30, 60}, 0.1f, both), limb));
    EXPECT_TRUE(Has(Physics::OverlapSphere({10, 30, 60}, 0.1f, both), post));
    EXPECT_TRUE(Physics::OverlapSphere({0, 30, 30}, 0.1f, both).empty());
    EXPECT_TRUE(Physics::OverlapSphere({10, 30, 30}, 0.1f, both).empty());
}

// Queries skip the pose scan while nothing has moved since the last one that covered their layers.
TEST_F(QueryTest, BackToBackQueriesOnSomeLayersStillSeeMovesOnTheOthers) {
    auto* water = Sphere("Post", {10, 30, 30}, 0.5f, Layers::Water);
    auto* ground = Sphere("Rock", {-10, 30, 30}, 0.5f, Layers::Ground);
    const LayerMask onWater = LayerMask::Of(Layers::Water), onGround = LayerMask::Of(Layers::Ground);
    const LayerMask both = LayerMask::GetMask({"Water", "Ground"});
    Step();
    struct Case {
        const char* name;
        LayerMask first, second;  // queried after the move, before looking on the ground layer
    };
    // In the first and third cases the water-only queries must not mark the rock's move as seen.
    // In the second the combined query has already taken it in, and a narrower one afterwards must
    // not undo that.
    const Case cases[] = {
        {"other layer, then both", onWater, both},
        {"both, then other layer", both, onWater},
        {"other layer twice", onWater, onWater},
    };
    float z = 30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything synced and nothing moved since.
        EXPECT_TRUE(Has(Physics::OverlapSphere({-10, 30, z}, 0.1f, both), ground));
        z += 30.0f;
        ground->transform()->SetPosition({-10, 30, z});
        water->transform()->SetPosition({10, 30, z});
        EXPECT_TRUE(Has(Physics::OverlapSphere({10, 30, z}, 0.1f, c.first), water));
        EXPECT_TRUE(Has(Physics::OverlapSphere({10, 30, z}, 0.1f, c.second), water));
        EXPECT_TRUE(Has(Physics::OverlapSphere({-10, 30, z}, 0.1f, onGround), ground));
        EXPECT_TRUE(Physics::OverlapSphere({-10, 30, z - 30.0f}, 0.1f, onGround).empty());
    }
}

}  // namespace
