/*
 * Holds the recipes for the three io maps. Templates() only pairs names with functions; a map
 * comes into being when its function is called with a root object. Each recipe starts with
 * ArenaMapBuilder::BuildFlat, then adjusts what it finds under the root by name, such as the light
 * and the ship's ground, and adds walls or rails, props and a death zone. The floor is y 0, and
 * the props' sizes, turns and colours come from constants and loop counters, not from chance.
 */
#include "content/arenas/IoMaps.h"

#include <cmath>
#include <string>

#include "content/arenas/ArenaMapBuilder.h"
#include "core/ui/MapInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/World.h"

namespace IoMaps {

namespace {
constexpr float kHalf = 1600.0f;  // half the side of the square maps

using ArenaMapBuilder::Block;
using ArenaMapBuilder::Mesh;

// An upright cylinder that blocks walking (its collider a box around it).
GameObject* Post(GameObject& parent, const char* name, float radius, float height, Color color, Vector3 at) {
    // The position is the foot while the mesh is centred on its middle, hence the lift by half the
    // height: a 420 pillar has its centre at 210.
    GameObject* go =
        Mesh(parent, name, MeshFactory::Cylinder(radius, height), color, at + Vector3(0, height / 2, 0));
    // The box shares the mesh's centre and encloses its circle, so its corners stick out: radius
    // 45 gives a 90 wide square reaching 64 at the corners.
    go->AddComponent<BoxCollider>()->size = Vector3(2 * radius, height, 2 * radius);
    return go;
}

// Flat paint on the floor: drawn only.
void Paint(GameObject& parent, const char* name, Vector2 size, Color color, Vector3 at, float yaw = 0) {
    // Lifted 0.6 so that the paint does not flicker against the floor; callers shift the height by
    // a fraction more or less to stack one paint over another.
    Mesh(parent, name, MeshFactory::Plane(size.x, size.y), color, at + Vector3(0, 0.6f, 0), {0, yaw, 0},
         false);
}

// A trigger tagged "Dead" under the whole map: whoever falls off dies.
void DeathZone(GameObject& root, float below) {
    GameObject* zone = root.world()->CreateGameObject("DeathZone", root.transform());
    zone->SetTag("Dead");
    // The box is 200 thick about -below: 600 puts its top at -500, 140 at -40. Being 12000 wide,
    // it catches falls well beyond the map's edge.
    zone->transform()->SetLocalPosition({0, -below, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(12000, 200, 12000);
}

void Walls(GameObject& root, float half, float height, Color color) {
    GameObject* walls = root.world()->CreateGameObject("Walls", root.transform());
    // The inner faces stand right at half. With half 1600 a wall is centred at 1630 and spans 1600
    // to 1660; north and south are 3320 long to close the corners, east and west fit between them
    // at 3200.
    const float t = 60;
    Block(*walls, "North", {2 * half + 2 * t, height, t}, color, {0, 0, half + t / 2});
    Block(*walls, "South", {2 * half + 2 * t, height, t}, color, {0, 0, -half - t / 2});
    Block(*walls, "East", {t, height, 2 * half}, color, {half + t / 2, 0, 0});
    Block(*walls, "West", {t, height, 2 * half}, color, {-half - t / 2, 0, 0});
}

void Sun(GameObject& root, Color color, float intensity, Vector3 euler) {
    Transform* light = root.transform()->Find("Directional Light");
    // Without a light of that name under the root the lighting stays as it is; one that is found
    // has to carry a Light component.
    if (!light) return;
    light->SetLocalEulerAngles(euler);
    auto* sun = light->GetComponent<Light>();
    sun->color = color;
    sun->intensity = intensity;
    sun->shadows = Light::Shadows::Hard;
    sun->shadowDistance = 2500.0f;
}

ArenaMapBuilder::Layout Layout(const char* name, float half, Color floor) {
    ArenaMapBuilder::Layout layout;
    layout.name = name;
    layout.halfSize = half;
    layout.spawnRadius = kSpawnRadius;
    layout.floor = floor;
    return layout;
}

// ---- 0: the factory ----
void Machine(GameObject& parent, Vector3 at, float yaw, Color body) {
    // A node of its own stands on the floor and carries the yaw, so the parts below keep fixed
    // local positions.
    GameObject* m = parent.world()->CreateGameObject("Machine", parent.transform());
    m->transform()->SetLocalPosition(at);
    m->transform()->SetLocalEulerAngles({0, yaw, 0});
    Block(*m, "Body", {320, 220, 200}, body, {0, 0, 0});
    Mesh(*m, "Hood", MeshFactory::Box({260, 40, 160}), Color(0.25f, 0.27f, 0.3f), {0, 240, 0});
    Mesh(*m, "Chimney", MeshFactory::Cylinder(35, 260), Color(0.35f, 0.36f, 0.38f), {100, 350, 40});
    Mesh(*m, "Wheel", MeshFactory::Cylinder(70, 30), Color(0.9f, 0.75f, 0.1f), {-60, 140, 110}, {90, 0, 0});
    Mesh(*m, "Lamp", MeshFactory::Sphere(18), Color(0.2f, 1.0f, 0.3f), {120, 180, 102});
}

void Crates(GameObject& parent, Vector3 at, int count) {
    const Color wood(0.62f, 0.45f, 0.25f);
    for (int k = 0; k < count; ++k) {
        // Two crates to a row: k 3 gives x 130, z 130. The step of 130 leaves 10 between unturned
        // crates of 120, and each is turned 8 degrees more than the last.
        const float x = static_cast<float>(k % 2) * 130.0f, z = static_cast<float>(k / 2) * 130.0f;
        GameObject* crate = Block(parent, "Crate", {120, 120, 120}, wood, at + Vector3(x, 0, z), 8.0f * k);
        Mesh(*crate, "Band", MeshFactory::Box({124, 16, 124}), Color(0.35f, 0.24f, 0.12f), {0, 0, 0});
    }
    // From three on, one extra crate sits across the first two, half way between them at x 65 and
    // at their height of 120, so a count of 4 builds 5.
    if (count >= 3) {
        GameObject* top = Block(parent, "Crate", {110, 110, 110}, wood, at + Vector3(65, 120, 0), 20);
        Mesh(*top, "Band", MeshFactory::Box({114, 16, 114}), Color(0.35f, 0.24f, 0.12f), {0, 0, 0});
    }
}

void BuildFactory(GameObject& root) {
    ArenaMapBuilder::BuildFlat(root, Layout("MapFactory", kHalf, Color(0.52f, 0.53f, 0.55f)));
    Sun(root, Color(0.95f, 0.97f, 1.0f), 1.05f, {55, -35, 0});
    Walls(root, kHalf, 420, Color(0.55f, 0.28f, 0.2f));
    GameObject* floor = root.world()->CreateGameObject("FloorPaint", root.transform());
    // Hazard-striped aisles crossing at the centre, and painted bays for the machines.
    const Color yellow(0.95f, 0.78f, 0.1f), dark(0.15f, 0.15f, 0.16f);
    Paint(*floor, "Aisle", {2 * kHalf, 260}, Color(0.42f, 0.43f, 0.45f), {0, 0, 0});
    Paint(*floor, "Aisle", {260, 2 * kHalf}, Color(0.42f, 0.43f, 0.45f), {0, 0, 0});
    // Runs from -1560 to 1560, inside the walls at 1600, just outside the aisle's edges at z 130
    // and -130. An odd negative k gives k % 2 == -1, which still counts as true, so the colours
    // alternate straight through 0.
    for (int k = -12; k <= 12; ++k) {
        const float s = static_cast<float>(k) * 130.0f;
        Paint(*floor, "Stripe", {60, 24}, k % 2 ? yellow : dark, {s, 0.2f, 140}, 45);
        Paint(*floor, "Stripe", {60, 24}, k % 2 ? yellow : dark, {s, 0.2f, -140}, 45);
    }
    GameObject* machines = root.world()->CreateGameObject("Machines", root.transform());
    const Color bodies[] = {Color(0.2f, 0.45f, 0.75f), Color(0.85f, 0.45f, 0.12f), Color(0.3f, 0.6f, 0.35f)};
    const Vector3 spots[] = {{-900, 0, 850}, {850, 0, 900}, {-950, 0, -800},
                             {900, 0, -850}, {0, 0, 1200},  {0, 0, -1250}};
    // A yellow bay, 0.1 lower and 40 larger each way than the grey one, leaves a border 20 wide.
    // Even spots turn their machine by 180 degrees; the three colours repeat, so spot 3 is blue
    // like spot 0.
    for (int k = 0; k < 6; ++k) {
        Paint(*floor, "Bay", {440, 320}, Color(0.9f, 0.75f, 0.1f), spots[k] - Vector3(0, 0.1f, 0));
        Paint(*floor, "BayInside", {400, 280}, Color(0.48f, 0.49f, 0.5f), spots[k]);
        Machine(*machines, spots[k], k % 2 ? 0.0f : 180.0f, bodies[k % 3]);
    }
    GameObject* crates = root.world()->CreateGameObject("Crates", root.transform());
    Crates(*crates, {-1400, 0, 200}, 4);
    Crates(*crates, {1250, 0, -300}, 3);
    Crates(*crates, {500, 0, 500}, 2);
    Crates(*crates, {-600, 0, -500}, 3);
    // Steel pillars holding the roof that is not drawn.
    for (float x : {-1100.0f, 1100.0f})
        for (float z : {-400.0f, 400.0f})
            Post(*machines, "Pillar", 45, 420, Color(0.3f, 0.32f, 0.36f), {x, 0, z});
    DeathZone(root, 600);
}

// ---- 1: the ship ----
constexpr float kDeckHalfX = 800.0f;   // across
constexpr float kDeckHalfZ = 1700.0f;  // along

void Mast(GameObject& parent, Vector3 at, float height) {
    const Color wood(0.45f, 0.3f, 0.18f), sail(0.96f, 0.94f, 0.86f);
    Post(parent, "Mast", 28, height, wood, at);
    // With a height of 1300 the main yard hangs at 1014 and the upper one at 1209. The cylinder
    // stands upright by itself, so the turn of 90 degrees about z lays it across the ship.
    Mesh(parent, "Yard", MeshFactory::Cylinder(12, 700), wood, at + Vector3(0, height * 0.78f, 0),
         {0, 0, 90});
    // Sails furled along the yards: a spread sail stood between the high arena camera and the hero.
    Mesh(parent, "Sail", MeshFactory::Cylinder(26, 620), sail, at + Vector3(0, height * 0.78f - 30, 6),
         {0, 0, 90});
    Mesh(parent, "TopYard", MeshFactory::Cylinder(9, 460), wood, at + Vector3(0, height * 0.93f, 0),
         {0, 0, 90});
    Mesh(parent, "TopSail", MeshFactory::Cylinder(20, 420), sail, at + Vector3(0, height * 0.93f - 24, 5),
         {0, 0, 90});
    Mesh(parent, "Flag", MeshFactory::Box({90, 50, 4}), Color(0.85f, 0.15f, 0.15f),
         at + Vector3(45, height + 25, 0));
}

void BuildShip(GameObject& root) {
    // The deck is the map's floor (its own, narrower than the square); the water is drawn only.
    ArenaMapBuilder::Layout layout = Layout("MapShip", kDeckHalfZ, Color(0.62f, 0.44f, 0.26f));
    ArenaMapBuilder::BuildFlat(root, layout);
    World& world = *root.world();
    // BuildFlat was given a half size of 1700. Mesh and collider are both cut down to 800 across,
    // or the hero could walk on an unseen floor over the water.
    if (Transform* ground = root.transform()->Find("Ground")) {
        const float x = kDeckHalfX, z = kDeckHalfZ;
        auto* renderer = ground->GetComponent<MeshRenderer>();
        renderer->mesh = MeshFactory::Plane(2 * x, 2 * z);
        ground->GetComponent<MeshCollider>()->SetTriangles({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}},
                                                           {0, 1, 2, 0, 2, 3});
    }
    Sun(root, Color(1.0f, 0.95f, 0.85f), 1.15f, {45, 30, 0});
    Mesh(root, "Water", MeshFactory::Plane(14000, 14000), Color(0.12f, 0.42f, 0.68f), {0, -160, 0}, {},
         false);
    // Hull below the deck and a pointed bow.
    Mesh(root, "Hull", MeshFactory::Box({2 * kDeckHalfX + 40, 150, 2 * kDeckHalfZ}),
         Color(0.32f, 0.2f, 0.12f), {0, -76, 0});
    // The turn by 45 degrees puts a corner in front: half the diagonal of 900 is 636, so the bow
    // ends near z 2336. Its top, like the hull's, lies at -1, just under the deck.
    Mesh(root, "Bow", MeshFactory::Box({900, 150, 900}), Color(0.32f, 0.2f, 0.12f), {0, -76, kDeckHalfZ},
         {0, 45, 0});
    Mesh(root, "BowDeck", MeshFactory::Box({860, 2, 860}), Color(0.62f, 0.44f, 0.26f), {0, -1, kDeckHalfZ},
         {0, 45, 0});
    GameObject* deck = world.CreateGameObject("Deck", root.transform());
    for (int k = -7; k <= 7; ++k)
        Paint(*deck, "Plank", {8, 2 * kDeckHalfZ}, Color(0.45f, 0.3f, 0.17f),
              {static_cast<float>(k) * 105.0f, 0, 0});
    // Rails along both sides and across the stern, a cabin at the stern, masts down the middle.
    GameObject* rails = world.CreateGameObject("Rails", root.transform());
    const Color rail(0.5f, 0.33f, 0.2f);
    for (float side : {-1.0f, 1.0f}) {
        // The rail is 24 thick and centred 12 outside the deck, so its inner face is flush with
        // the deck's edge at 800.
        Block(*rails, "Rail", {24, 110, 2 * kDeckHalfZ}, rail, {side * (kDeckHalfX + 12), 0, 0});
        for (int k = -8; k <= 8; ++k)
            Mesh(*rails, "Baluster", MeshFactory::Cylinder(9, 110), Color(0.4f, 0.26f, 0.15f),
                 {side * (kDeckHalfX + 12), 55, static_cast<float>(k) * 200.0f});
    }
    Block(*rails, "SternRail", {2 * kDeckHalfX + 48, 110, 24}, rail, {0, 0, -kDeckHalfZ - 12});
    // Closes the deck at z 1700, leaving the bow beyond as scenery.
    Block(*rails, "BowRail", {2 * kDeckHalfX + 48, 110, 24}, rail, {0, 0, kDeckHalfZ + 12});
    GameObject* cabin =
        Block(root, "Cabin", {900, 280, 380}, Color(0.55f, 0.36f, 0.22f), {0, 0, -kDeckHalfZ + 220});
    // Positions are relative to the cabin's middle, so 150 puts the roof on the top edge at 140,
    // and z 192 puts the windows on the front face at 190.
    Mesh(*cabin, "Roof", MeshFactory::Box({960, 30, 440}), Color(0.35f, 0.22f, 0.13f), {0, 150, 0});
    for (float x : {-280.0f, 0.0f, 280.0f})
        Mesh(*cabin, "Window", MeshFactory::Box({110, 90, 6}), Color(0.95f, 0.85f, 0.45f), {x, 30, 192});
    GameObject* masts = world.CreateGameObject("Masts", root.transform());
    Mast(*masts, {0, 0, 900}, 1100);
    Mast(*masts, {0, 0, -150}, 1300);
    Mast(*masts, {0, 0, -1050}, 900);
    // Barrels and coils of rope on deck.
    for (Vector3 at :
         {Vector3(-600, 0, 500), Vector3(620, 0, -600), Vector3(-620, 0, -900), Vector3(600, 0, 1300)}) {
        Post(root, "Barrel", 55, 130, Color(0.5f, 0.32f, 0.16f), at);
        Mesh(root, "Hoop", MeshFactory::Cylinder(58, 14), Color(0.2f, 0.2f, 0.22f), at + Vector3(0, 95, 0));
    }
    for (Vector3 at : {Vector3(550, 0, 300), Vector3(-550, 0, -300)})
        Mesh(root, "Rope", MeshFactory::Ring(30, 60, 18), Color(0.8f, 0.7f, 0.45f), at + Vector3(0, 9, 0));
    // Cannons poking through the rails.
    for (float side : {-1.0f, 1.0f})
        for (float z : {-600.0f, 400.0f, 1200.0f})
            Mesh(root, "Cannon", MeshFactory::Cylinder(26, 200), Color(0.15f, 0.15f, 0.17f),
                 {side * (kDeckHalfX - 60), 70, z}, {0, 0, 90});
    // At 140 the zone's top is at -40, so a faller meets it before reaching the water at -160.
    DeathZone(root, 140);
}

// ---- 2: the grassland ----
void Tree(GameObject& parent, Vector3 at, float scale) {
    GameObject* t = parent.world()->CreateGameObject("Tree", parent.transform());
    t->transform()->SetLocalPosition(at);
    // The trunk is a Post and so brings its own box collider. At scale 1 the leaves start at 160
    // (330 minus 170) and overlap the trunk, which ends at 260.
    Post(*t, "Trunk", 35 * scale, 260 * scale, Color(0.42f, 0.27f, 0.14f), {0, 0, 0});
    Mesh(*t, "Leaves", MeshFactory::Sphere(170 * scale, 16, 10), Color(0.2f, 0.55f, 0.22f),
         {0, 330 * scale, 0});
    Mesh(*t, "LeavesTop", MeshFactory::Sphere(120 * scale, 16, 10), Color(0.26f, 0.62f, 0.25f),
         {40 * scale, 440 * scale, -20 * scale});
}

void Rock(GameObject& parent, Vector3 at, float size, float yaw) {
    // Centred at 0.3 of its size with half a height of 0.35, so a rock of 140 sinks 7 into the
    // ground.
    GameObject* r =
        Mesh(parent, "Rock", MeshFactory::RoundedBox({size, size * 0.7f, size * 0.85f}, size * 0.25f),
             Color(0.55f, 0.55f, 0.52f), at + Vector3(0, size * 0.3f, 0), {0, yaw, 0});
    r->AddComponent<BoxCollider>()->size = Vector3(size, size * 0.7f, size * 0.85f);
}

void BuildGrassland(GameObject& root) {
    ArenaMapBuilder::BuildFlat(root, Layout("MapGrassland", kHalf, Color(0.38f, 0.68f, 0.3f)));
    Sun(root, Color(1.0f, 0.97f, 0.88f), 1.2f, {50, -60, 0});
    World& world = *root.world();
    GameObject* meadow = world.CreateGameObject("Meadow", root.transform());
    // Patches of darker and lighter grass, a dirt path, flowers.
    const Vector3 patches[] = {
        {-700, 0, 600}, {800, 0, -500}, {300, 0, 1000}, {-900, 0, -900}, {1100, 0, 900}};
    for (int k = 0; k < 5; ++k)
        Mesh(*meadow, "Patch", MeshFactory::Cylinder(260 + 40.0f * k, 1),
             k % 2 ? Color(0.3f, 0.58f, 0.24f) : Color(0.46f, 0.74f, 0.34f), patches[k] + Vector3(0, 0.6f, 0),
             {}, false);
    Paint(*meadow, "Path", {180, 2 * kHalf}, Color(0.66f, 0.55f, 0.36f), {-250, 0, 0}, 20);
    // Each flower goes 2.399 radians, about 137 degrees, further round and 30 further out, from
    // 250 to 1420, which scatters them without rows and stays inside the map.
    for (int k = 0; k < 40; ++k) {
        const float a = static_cast<float>(k) * 2.399f, r = 250.0f + 30.0f * static_cast<float>(k);
        Mesh(*meadow, "Flower", MeshFactory::Sphere(9, 8, 6),
             k % 3 == 0 ? Color(1, 0.9f, 0.2f) : (k % 3 == 1 ? Color(1, 0.45f, 0.6f) : Color(1, 1, 1)),
             {std::cos(a) * r, 8, std::sin(a) * r}, {}, false);
    }
    GameObject* trees = world.CreateGameObject("Trees", root.transform());
    const Vector3 treeSpots[] = {{-1100, 0, 300}, {-500, 0, 1150},  {700, 0, 1250},   {1200, 0, 200},
                                 {950, 0, -1100}, {-300, 0, -1200}, {-1250, 0, -600}, {450, 0, -350}};
    for (int k = 0; k < 8; ++k)
        Tree(*trees, treeSpots[k], 0.8f + 0.1f * static_cast<float>(k % 4));
    GameObject* rocks = world.CreateGameObject("Rocks", root.transform());
    const Vector3 rockSpots[] = {
        {-600, 0, -300}, {600, 0, 450}, {-200, 0, 700}, {1000, 0, -300}, {-900, 0, 900}};
    for (int k = 0; k < 5; ++k)
        Rock(*rocks, rockSpots[k], 140.0f + 30.0f * static_cast<float>(k), 25.0f * k);
    // A ring of boulders at the edge keeps everyone on the meadow.
    int n = 0;
    // Takes 14 steps per side, t from -1600 to 1390. The signs make each side start at the corner
    // where another ends, so the neighbour's first boulder fills the remaining 210. The step of
    // 230 is less than the smallest size, 240.
    for (float t = -kHalf; t < kHalf; t += 230.0f, ++n) {
        const float size = 240.0f + 40.0f * static_cast<float>(n % 3);
        Rock(*rocks, {t, 0, kHalf - 60}, size, 37.0f * n);
        Rock(*rocks, {-t, 0, -kHalf + 60}, size, 53.0f * n);
        Rock(*rocks, {kHalf - 60, 0, -t}, size, 71.0f * n);
        Rock(*rocks, {-kHalf + 60, 0, t}, size, 29.0f * n);
    }
    // Only 10 high and in the grass colour: a low rim outside the boulders, which are centred 60
    // further in.
    Walls(root, kHalf, 10, Color(0.38f, 0.68f, 0.3f));
    DeathZone(root, 600);
}
}  // namespace

// The index in this list is the map number in "io:N" and that of the carousel's pages, so a new
// order here needs the same order in the pictures. The names match those the build functions give
// their layouts.
std::vector<Template> Templates() {
    return {Template{"MapFactory", BuildFactory}, Template{"MapShip", BuildShip},
            Template{"MapGrassland", BuildGrassland}};
}

}  // namespace IoMaps
