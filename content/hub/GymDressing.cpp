#include "content/hub/GymDressing.h"

#include <string>

#include "content/hub/HubBuilder.h"
#include "core/data/DataController.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/World.h"

namespace GymDressing {

namespace {

constexpr float kInner = HubBuilder::kHalfSize - 30.0f;  // the walls' inner faces

GameObject* Piece(World& world, const char* name, Transform* parent, MeshPtr mesh, Color colour, Vector3 at,
                  bool shadows = true) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(Material::Toon(colour));
    renderer->castShadows = shadows;
    return go;
}

// A flat patch of floor, a hair above the ground so it never flickers against it.
void Patch(World& world, const char* name, Transform* parent, float width, float depth, Color colour,
           Vector3 at) {
    Piece(world, name, parent, MeshFactory::Plane(width, depth), colour, at, false);
}

WorldText* Label(World& world, const char* name, Transform* parent, const std::string& text, Vector3 at,
                 float size, Color colour) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* label = go->AddComponent<WorldText>();
    label->text = text;
    label->fontSize = size;
    label->color = colour;
    label->outline = true;
    return label;
}

Color Hex(unsigned rgb) {
    return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f);
}

void Floor(World& world, Transform* t) {
    // Plank seams across the wooden floor.
    const float s = HubBuilder::kHalfSize;
    for (float z = -s + 200; z < s; z += 200)
        Piece(world, "Seam", t, MeshFactory::Box({2 * s, 0.6f, 5}), Color(0.48f, 0.33f, 0.21f), {0, 0.3f, z},
              false);
    // Rubber mats under each kind's two stations (the VIP stations bring their own gold mats and signs).
    for (float x : {-1200.0f, 0.0f, 1200.0f})
        Patch(world, "StationMat", t, 1000, 440, Color(0.2f, 0.22f, 0.27f), {x, 0.8f, -1280});
    // Tiles before the arena gates.
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 2; ++j)
            Patch(
                world, "Tile", t, 246, 246,
                (i + j) % 2 ? Color(0.56f, 0.58f, 0.63f) : Color(0.42f, 0.46f, 0.54f),
                {-1250.0f + 250.0f * static_cast<float>(i), 0.8f, 1175.0f + 250.0f * static_cast<float>(j)});
    // A round rug by the shop and the side attractions.
    Piece(world, "Rug", t, MeshFactory::Cylinder(260, 1.0f, 32), Color(0.75f, 0.3f, 0.3f), {-1500, 0.5f, 0},
          false);
}

// Wall trim, windows and posters. Each wall is described by its inner face: where along it things sit, and
// which way is "along".
struct WallFace {
    Vector3 origin;  // the face's middle at floor height
    Vector3 along;   // unit, in the face
    Vector3 inward;  // unit, into the room
};

Vector3 On(const WallFace& w, float along, float height, float out) {
    return w.origin + w.along * along + Vector3(0, height, 0) + w.inward * out;
}

Vector3 Size(const WallFace& w, float length, float height, float depth) {
    // Boxes are axis-aligned: swap the footprint for walls that run along z.
    return w.along.x != 0.0f ? Vector3(length, height, depth) : Vector3(depth, height, length);
}

void Window(World& world, Transform* t, const WallFace& w, float along) {
    Piece(world, "WindowFrame", t, MeshFactory::Box(Size(w, 300, 190, 8)), Color(0.95f, 0.95f, 0.92f),
          On(w, along, 230, 4), false);
    // Sky through the glass: deep at the top, pale towards the horizon.
    Piece(world, "Sky", t, MeshFactory::Box(Size(w, 270, 80, 10)), Color(0.42f, 0.66f, 0.95f),
          On(w, along, 272, 6), false);
    Piece(world, "Horizon", t, MeshFactory::Box(Size(w, 270, 80, 10)), Color(0.72f, 0.86f, 0.98f),
          On(w, along, 188, 6), false);
    Piece(world, "Mullion", t, MeshFactory::Box(Size(w, 10, 170, 14)), Color(0.95f, 0.95f, 0.92f),
          On(w, along, 230, 8), false);
}

void Poster(World& world, Transform* t, const WallFace& w, float along, Color colour, Color mark) {
    GameObject* board = Piece(world, "Poster", t, MeshFactory::Box(Size(w, 150, 200, 6)), colour,
                              On(w, along, 200, 4), false);
    (void)board;
    // A dumbbell on the poster: two plates and a bar.
    Piece(world, "PosterBar", t, MeshFactory::Box(Size(w, 90, 12, 8)), mark, On(w, along, 200, 8), false);
    for (float side : {-50.0f, 50.0f})
        Piece(world, "PosterPlate", t, MeshFactory::Box(Size(w, 22, 60, 8)), mark,
              On(w, along + side, 200, 8), false);
}

void Walls(World& world, Transform* t) {
    const WallFace north{{0, 0, kInner}, {1, 0, 0}, {0, 0, -1}};
    const WallFace east{{kInner, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    const WallFace west{{-kInner, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // The south wall stands behind the follow camera and turns see-through when in the way: no trim on it.
    for (const WallFace* w : {&north, &east, &west}) {
        Piece(world, "Wainscot", t, MeshFactory::Box(Size(*w, 2 * kInner, 110, 8)), Color(0.27f, 0.4f, 0.58f),
              On(*w, 0, 55, 4), false);
        Piece(world, "Rail", t, MeshFactory::Box(Size(*w, 2 * kInner, 12, 14)), Color(0.95f, 0.95f, 0.92f),
              On(*w, 0, 112, 6), false);
    }
    for (float x : {-1500.0f, -450.0f, 450.0f, 1500.0f})
        Window(world, t, north, x);
    for (float z : {-1150.0f, 1150.0f}) {
        Window(world, t, east, z);
        Window(world, t, west, z);
    }
    Poster(world, t, east, -300, Color(0.95f, 0.3f, 0.25f), Color(1, 1, 1));
    Poster(world, t, east, 300, Color(0.2f, 0.55f, 0.95f), Color(1, 0.9f, 0.3f));
    Poster(world, t, west, -1500, Color(0.25f, 0.75f, 0.4f), Color(1, 1, 1));
    Poster(world, t, west, 1500, Color(0.95f, 0.7f, 0.15f), Color(0.2f, 0.2f, 0.25f));
    // Lamps along the top of every wall.
    for (const WallFace* w : {&north, &east, &west})
        for (float a : {-1750.0f, -1000.0f, 1000.0f, 1750.0f})
            Piece(world, "Lamp", t, MeshFactory::Box(Size(*w, 90, 24, 30)), Color(1.0f, 0.97f, 0.8f),
                  On(*w, a, 330, 15), false);
}

// A gate in the north wall behind an arena marker, with the arena's name over it.
void Gate(World& world, Transform* t, const char* name, float x, Color colour) {
    GameObject* gate = world.CreateGameObject(name, t);
    gate->transform()->SetLocalPosition({x, 0, kInner});
    Transform* g = gate->transform();
    Piece(world, "Door", g, MeshFactory::Box({230, 270, 8}), colour, {0, 135, -4});
    Piece(world, "Window", g, MeshFactory::Box({150, 60, 10}), Color(0.15f, 0.15f, 0.2f), {0, 210, -6});
    for (float side : {-135.0f, 135.0f})
        Piece(world, "Post", g, MeshFactory::Box({40, 300, 40}), Color(0.2f, 0.22f, 0.26f), {side, 150, -20});
    Piece(world, "Lintel", g, MeshFactory::Box({320, 50, 44}), Color(0.2f, 0.22f, 0.26f), {0, 320, -20});
}

void Signs(World& world, Transform* t) {
    // Over each kind's stations, in the kind's colour; over the gates, the shop and the bosses.
    struct SignSpec {
        const char* text;
        Vector3 at;
        Color colour;
    };
    const SignSpec signs[] = {
        {"训练手臂", {-1200, 330, -1080}, Hex(0xFF8A3D)},
        {"训练技能", {0, 330, -1080}, Hex(0xB68CFF)},
        {"训练身体", {1200, 330, -1080}, Hex(0x6BDB4A)},
        {"无尽乱斗", {-900, 400, kInner - 30}, Hex(0xFFB347)},
        {"大逃杀", {0, 400, kInner - 30}, Hex(0xFF6B6B)},
        {"巴掌对决", {900, 400, kInner - 30}, Hex(0xFFE066)},
        {"商店", {-1780, 330, 0}, Hex(0x7FD8FF)},
        {"挑战首领", {kInner - 120, 380, 0}, Hex(0xD08CFF)},
    };
    for (const SignSpec& s : signs)
        Label(world, "Sign", t, s.text, s.at, 48.0f, s.colour);
    // Boards behind the training signs, so they hang from something.
    for (float x : {-1200.0f, 0.0f, 1200.0f}) {
        Piece(world, "SignBoard", t, MeshFactory::Box({460, 100, 12}), Color(0.15f, 0.16f, 0.2f),
              {x, 330, -1080});
        for (float side : {-200.0f, 200.0f})
            Piece(world, "SignPost", t, MeshFactory::Box({12, 280, 12}), Color(0.3f, 0.3f, 0.34f),
                  {x + side, 140, -1080});
    }
}

void Bosses(World& world, Transform* t) {
    // A row of pedestals along the east wall, one behind each boss marker.
    const size_t bosses = DataController::TablesLoaded() ? DataController::Tables().levelBosses.size() : 0;
    for (size_t n = 0; n < bosses; ++n) {
        const float z = HubBuilder::BossMarkerZ(n, bosses);
        Piece(world, "Pedestal", t, MeshFactory::Cylinder(75, 60, 24), Color(0.32f, 0.3f, 0.36f),
              {kInner - 90, 30, z});
        Piece(world, "Statue", t, MeshFactory::Capsule(38, 170, 16, 6), Color(0.45f, 0.2f, 0.6f),
              {kInner - 90, 145, z});
        Piece(world, "Crown", t, MeshFactory::Cone(30, 40, 5), Color(0.95f, 0.75f, 0.2f),
              {kInner - 90, 250, z});
    }
}

void Shop(World& world, Transform* t) {
    Piece(world, "Counter", t, MeshFactory::RoundedBox({120, 110, 360}, 10), Color(0.9f, 0.9f, 0.92f),
          {-kInner + 90, 55, 0});
    for (int k = 0; k < 4; ++k)
        Piece(world, "Awning", t, MeshFactory::Box({170, 14, 90}),
              k % 2 ? Color(1, 1, 1) : Color(0.2f, 0.6f, 0.95f), {-kInner + 85, 250, -135.0f + 90.0f * k});
}

void Furniture(World& world, Transform* t) {
    // Benches either side of the middle, clear of the hero's spawn and the crowd's lanes.
    for (Vector3 at :
         {Vector3(-650, 0, 650), Vector3(650, 0, 650), Vector3(-650, 0, -650), Vector3(650, 0, -650)}) {
        Piece(world, "BenchSeat", t, MeshFactory::RoundedBox({260, 18, 70}, 6), Color(0.25f, 0.25f, 0.3f),
              at + Vector3(0, 48, 0));
        for (float side : {-100.0f, 100.0f})
            Piece(world, "BenchLeg", t, MeshFactory::Box({14, 40, 60}), Color(0.6f, 0.6f, 0.65f),
                  at + Vector3(side, 20, 0));
    }
    // Lockers in the south corners.
    for (float sx : {-1.0f, 1.0f})
        for (int k = 0; k < 4; ++k) {
            const Vector3 at(sx * (kInner - 35), 0, -1880.0f + 100.0f * static_cast<float>(k));
            Piece(world, "Locker", t, MeshFactory::Box({60, 220, 96}), Color(0.35f, 0.55f, 0.75f),
                  at + Vector3(0, 110, 0));
            Piece(world, "LockerVent", t, MeshFactory::Box({62, 8, 60}), Color(0.2f, 0.3f, 0.45f),
                  at + Vector3(0, 190, 0), false);
        }
}

}  // namespace

void Build(World& world, GameObject* hub, GameObject* decorations) {
    Transform* dress = world.CreateGameObject("Dressing", decorations->transform())->transform();
    Floor(world, dress);
    Walls(world, dress);
    Furniture(world, dress);
    Transform* way = world.CreateGameObject("Wayfinding", hub->transform())->transform();
    Gate(world, way, "GateIO", -900, Color(0.95f, 0.55f, 0.15f));
    Gate(world, way, "GateBattleRoyale", 0, Color(0.9f, 0.25f, 0.25f));
    Gate(world, way, "GateSlap", 900, Color(0.95f, 0.8f, 0.2f));
    Signs(world, way);
    Bosses(world, way);
    Shop(world, way);
}

}  // namespace GymDressing
