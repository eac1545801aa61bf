/*
 * Assembles six small creatures from generated meshes and offers them to PetManager through a
 * query. Each pet function makes a Kit, which creates a root, a Body child and a PetIdle, then
 * adds pieces under the body or under hinges that the PetIdle also holds. The idle settings come
 * after the pieces, and the root is returned while the Kit itself goes away. Build picks the
 * function by id, shifts the idle phase and copies the parent's layer onto the finished tree.
 */
#include "content/pets/PetLooks.h"

#include <string>

#include "meta/pets/PetIdle.h"
#include "meta/pets/PetManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"

namespace PetLooks {

namespace {

// Splits a 0xRRGGBB number into channels from 0 to 1. 0xF5D033 gives 245, 208 and 51, or about
// 0.96, 0.82 and 0.2. Alpha is a separate argument, and bits above the lower 24 are ignored.
Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// The pieces of one pet, placed in the pet's own space: +z is where it looks, y up, units of the world.
class Kit {
public:
    // The idle motion is given the Body child and not the root, so the root's own transform is
    // left to whoever places the pet.
    Kit(World& world, Transform* parent, const char* name) : world(world) {
        root = world.CreateGameObject(name, parent);
        body = world.CreateGameObject("Body", root->transform())->transform();
        idle = root->AddComponent<PetIdle>();
        idle->body = body;
    }

    // Position, scale and angles are local to the parent, which is the body unless another is
    // named. A glowing piece gets an unlit material and keeps its full colour in shade; the others
    // are toon shaded.
    Transform* Piece(const char* name, MeshPtr mesh, Color colour, Vector3 at, Vector3 scale = {1, 1, 1},
                     Vector3 euler = {}, Transform* under = nullptr, bool glow = false) {
        GameObject* go = world.CreateGameObject(name, under ? under : body);
        go->transform()->SetLocalPosition(at);
        go->transform()->SetLocalScale(scale);
        go->transform()->SetLocalEulerAngles(euler);
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->mesh = std::move(mesh);
        auto material = glow ? Material::Unlit(colour) : Material::Toon(colour);
        // Alpha alone does not ask for blending, so the flag is set for any colour below 1, such
        // as the ghost's sheet at 0.82.
        if (colour.a < 1.0f) material->transparent = true;
        renderer->SetSharedMaterial(material);
        return go->transform();
    }
    // A sphere that the scale can flatten or stretch. It has no rotation or glow, so pieces that
    // need either call Piece directly.
    Transform* Ball(const char* name, float radius, Color colour, Vector3 at, Vector3 scale = {1, 1, 1},
                    Transform* under = nullptr) {
        return Piece(name, MeshFactory::Sphere(radius, 20, 14), colour, at, scale, {}, under);
    }
    // A pivot the idle motion flaps, with its piece hanging off it.
    Transform* Hinge(const char* name, Vector3 at, Vector3 euler = {}) {
        Transform* hinge = world.CreateGameObject(name, body)->transform();
        hinge->SetLocalPosition(at);
        hinge->SetLocalEulerAngles(euler);
        // The list keeps the order of creation: left before right for the pets with a pair, and
        // just the tail for the cat.
        idle->wings.push_back(hinge);
        return hinge;
    }
    // Size is the radius of an eye and spread is the distance of each eye from the middle, so the
    // eyes stand twice the spread apart.
    void Eyes(float y, float z, float spread, float size = 1.6f, Color colour = Hex(0x151515)) {
        Ball("EyeL", size, colour, {-spread, y, z});
        Ball("EyeR", size, colour, {spread, y, z});
        // The shine is shifted to the same side on both eyes, as if lit by one lamp. Its centre is
        // about 0.88 of the eye's radius out and its own radius is 0.35, so it reaches 1.23 and
        // shows through the surface.
        Ball("ShineL", size * 0.35f, Color::white(),
             {-spread + size * 0.3f, y + size * 0.35f, z + size * 0.75f});
        Ball("ShineR", size * 0.35f, Color::white(),
             {spread + size * 0.3f, y + size * 0.35f, z + size * 0.75f});
    }

    World& world;
    // Plain pointers to objects made in the world, so they outlive the Kit and the root can be
    // returned from a local one.
    GameObject* root = nullptr;
    Transform* body = nullptr;
    PetIdle* idle = nullptr;
};

// The belly is the origin that the other offsets are measured from; beak and eyes go to +z and the
// tail to -z.
GameObject* Duck(World& world, Transform* parent) {
    Kit k(world, parent, "Pet_Duck");
    const Color yellow = Hex(0xF5D033);
    k.Ball("Belly", 9.0f, yellow, {0, 0, 0}, {1.0f, 0.9f, 1.05f});
    k.Ball("Head", 6.5f, yellow, {0, 9.0f, 3.0f});
    k.Ball("Tuft", 2.2f, Hex(0xE8B91E), {0, 15.5f, 2.0f}, {0.7f, 1.4f, 0.7f});
    k.Piece("Beak", MeshFactory::Sphere(2.6f, 14, 10), Hex(0xE8731E), {0, 8.2f, 9.4f}, {1.3f, 0.55f, 1.2f});
    k.Eyes(10.5f, 8.2f, 2.6f, 1.3f);
    k.Ball("Tail", 3.0f, Hex(0xE8B91E), {0, 2.0f, -9.0f}, {1.0f, 0.6f, 1.2f});
    // The pivot sits near the belly's side and the wing is pushed 2.5 further out, so it swings
    // from its inner edge instead of spinning about its middle. The right wing mirrors the x
    // values.
    Transform* left = k.Hinge("WingL", {-8.0f, 2.0f, 0});
    k.Ball("Wing", 4.5f, Hex(0xE8B91E), {-2.5f, 0, 0}, {0.5f, 0.9f, 1.2f}, left);
    Transform* right = k.Hinge("WingR", {8.0f, 2.0f, 0});
    k.Ball("Wing", 4.5f, Hex(0xE8B91E), {2.5f, 0, 0}, {0.5f, 0.9f, 1.2f}, right);
    k.idle->bobHeight = 1.6f;
    k.idle->flapDegrees = 30.0f;
    k.idle->flapSpeed = 5.0f;
    return k.root;
}

GameObject* Cat(World& world, Transform* parent) {
    Kit k(world, parent, "Pet_Cat");
    const Color fur = Hex(0xA8A8A8), dark = Hex(0x6E6E6E);
    k.Piece("Cube", MeshFactory::RoundedBox({16, 14, 15}, 3.0f), fur, {0, 0, 0});
    // The stripe is 16.4 wide on a cube of 16, so it stands 0.2 out on either side and does not
    // share a plane with the fur. It ends below the top of the cube and shows only on the sides.
    k.Piece("Stripe", MeshFactory::RoundedBox({16.4f, 2.0f, 8}, 0.8f), dark, {0, 5.0f, -2.0f});
    // A cone with four sides is a pyramid, which gives the pointed ears. The lean of 10 degrees
    // changes sign between left and right.
    k.Piece("EarL", MeshFactory::Cone(3.0f, 5.5f, 4), fur, {-5.0f, 9.5f, 2.0f}, {1, 1, 0.6f}, {0, 45, 10});
    k.Piece("EarR", MeshFactory::Cone(3.0f, 5.5f, 4), fur, {5.0f, 9.5f, 2.0f}, {1, 1, 0.6f}, {0, 45, -10});
    k.Piece("EarInL", MeshFactory::Cone(1.6f, 3.2f, 4), Hex(0xF5A0B4), {-5.0f, 9.2f, 3.0f}, {1, 1, 0.4f},
            {0, 45, 10});
    k.Piece("EarInR", MeshFactory::Cone(1.6f, 3.2f, 4), Hex(0xF5A0B4), {5.0f, 9.2f, 3.0f}, {1, 1, 0.4f},
            {0, 45, -10});
    k.Eyes(2.0f, 7.6f, 3.6f, 1.8f, Hex(0x2E7D32));
    k.Ball("Nose", 1.0f, Hex(0xF08AA0), {0, -0.6f, 7.8f});
    k.Ball("Cheeks", 3.2f, Hex(0xEDEDED), {0, -2.8f, 6.4f}, {1.5f, 0.7f, 0.6f});
    // The tail uses the same hinge as a wing. The hinge holds the resting tilt, and the capsule is
    // raised 5 along it so that it swings from near its lower end.
    Transform* tail = k.Hinge("Tail", {0, -2.0f, -7.5f}, {-35, 0, 0});
    k.Piece("Tail", MeshFactory::Capsule(1.6f, 12.0f, 12, 4), dark, {0, 5.0f, 0}, {1, 1, 1}, {}, tail);
    k.idle->bobHeight = 1.2f;
    k.idle->bobSpeed = 1.6f;
    k.idle->flapDegrees = 22.0f;
    k.idle->flapSpeed = 1.8f;
    return k.root;
}

GameObject* Dragon(World& world, Transform* parent) {
    Kit k(world, parent, "Pet_Dragon");
    const Color red = Hex(0xD9502B), belly = Hex(0xF5A06A), wing = Hex(0xF08A3C);
    k.Ball("Body", 7.5f, red, {0, 0, -1.0f}, {1.0f, 1.0f, 1.25f});
    k.Ball("Belly", 5.8f, belly, {0, -1.0f, 3.0f}, {1.0f, 1.0f, 0.8f});
    k.Ball("Head", 6.0f, red, {0, 8.5f, 4.0f});
    k.Ball("Snout", 3.6f, red, {0, 7.4f, 9.0f}, {1.1f, 0.8f, 1.0f});
    k.Ball("NostrilL", 0.6f, Hex(0x5A1A0A), {-1.2f, 8.2f, 12.2f});
    k.Ball("NostrilR", 0.6f, Hex(0x5A1A0A), {1.2f, 8.2f, 12.2f});
    k.Piece("HornL", MeshFactory::Cone(1.3f, 4.5f, 10), Hex(0xFFE0A0), {-3.0f, 14.0f, 2.5f}, {1, 1, 1},
            {-25, 0, 15});
    k.Piece("HornR", MeshFactory::Cone(1.3f, 4.5f, 10), Hex(0xFFE0A0), {3.0f, 14.0f, 2.5f}, {1, 1, 1},
            {-25, 0, -15});
    k.Eyes(10.0f, 8.6f, 2.8f, 1.4f);
    // Cones point up, so a turn of -100 about x lays the tip backwards and 10 degrees below level.
    k.Piece("Tail", MeshFactory::Cone(3.0f, 12.0f, 12), red, {0, -2.0f, -12.0f}, {1, 1, 1}, {-100, 0, 0});
    Transform* left = k.Hinge("WingL", {-5.5f, 4.0f, -2.0f});
    // Three sides and a depth of 0.25 turn the cone into a thin blade. The roll of 70 degrees
    // points its tip outwards to -x; the right wing needs -70.
    k.Piece("Wing", MeshFactory::Cone(5.0f, 12.0f, 3), wing, {-6.0f, 2.0f, 0}, {1.0f, 1.0f, 0.25f},
            {0, 0, 70}, left);
    Transform* right = k.Hinge("WingR", {5.5f, 4.0f, -2.0f});
    k.Piece("Wing", MeshFactory::Cone(5.0f, 12.0f, 3), wing, {6.0f, 2.0f, 0}, {1.0f, 1.0f, 0.25f},
            {0, 0, -70}, right);
    k.idle->bobHeight = 2.0f;
    k.idle->flapDegrees = 28.0f;
    k.idle->flapSpeed = 3.2f;
    return k.root;
}

GameObject* RobotBall(World& world, Transform* parent) {
    Kit k(world, parent, "Pet_Robot");
    const Color steel = Hex(0x8FA3B5), cyan = Hex(0x3AC8E8);
    k.Ball("Shell", 9.0f, steel, {0, 0, 0});
    // The band runs from 8.6 to 10.6 around a shell of radius 9, so its inner edge is buried and
    // no gap shows.
    k.Piece("Band", MeshFactory::Ring(8.6f, 10.6f, 2.4f, 40), cyan, {0, 0, 0}, {1, 1, 1}, {}, nullptr, true);
    k.Piece("Visor", MeshFactory::Sphere(4.2f, 18, 12), Hex(0x22303C), {0, 2.5f, 6.6f}, {1.3f, 0.8f, 0.6f});
    // The front of the eye reaches 8.8 + 1.2 = 10.0, past the visor's 6.6 + 2.52 = 9.12, so it
    // stays visible.
    k.Piece("Eye", MeshFactory::Sphere(2.0f, 14, 10), Hex(0x7FF0FF), {0, 2.6f, 8.8f}, {1, 1, 0.6f}, {},
            nullptr, true);
    k.Piece("Antenna", MeshFactory::Cylinder(0.5f, 6.0f, 8), Hex(0x5C6B78), {0, 11.0f, 0});
    k.Piece("Tip", MeshFactory::Sphere(1.4f, 12, 8), Hex(0xFF5A5A), {0, 14.5f, 0}, {1, 1, 1}, {}, nullptr,
            true);
    Transform* left = k.Hinge("FinL", {-9.5f, 0, 0});
    k.Piece("Fin", MeshFactory::RoundedBox({1.5f, 6.0f, 5.0f}, 0.6f), Hex(0x5C6B78), {-0.8f, 0, 0}, {1, 1, 1},
            {}, left);
    Transform* right = k.Hinge("FinR", {9.5f, 0, 0});
    k.Piece("Fin", MeshFactory::RoundedBox({1.5f, 6.0f, 5.0f}, 0.6f), Hex(0x5C6B78), {0.8f, 0, 0}, {1, 1, 1},
            {}, right);
    k.idle->bobHeight = 2.4f;
    k.idle->bobSpeed = 1.2f;
    k.idle->flapDegrees = 15.0f;
    k.idle->flapSpeed = 2.0f;
    return k.root;
}

GameObject* Ghost(World& world, Transform* parent) {
    Kit k(world, parent, "Pet_Ghost");
    // Every sheet piece shares this see-through colour, while the eyes and mouth are opaque.
    const Color sheet = Hex(0xEAF2FF, 0.82f);
    k.Ball("Head", 8.0f, sheet, {0, 4.0f, 0});
    k.Piece("Skirt", MeshFactory::Cone(8.5f, 13.0f, 18), sheet, {0, -10.0f, 0});
    k.Eyes(5.5f, 6.8f, 2.8f, 1.8f, Hex(0x2B2B45));
    k.Ball("Mouth", 1.3f, Hex(0x2B2B45), {0, 1.6f, 7.6f}, {1.0f, 1.3f, 0.6f});
    k.Ball("BlushL", 1.4f, Hex(0xFFB0C8, 0.9f), {-5.0f, 3.2f, 6.0f}, {1.2f, 0.6f, 0.5f});
    k.Ball("BlushR", 1.4f, Hex(0xFFB0C8, 0.9f), {5.0f, 3.2f, 6.0f}, {1.2f, 0.6f, 0.5f});
    Transform* left = k.Hinge("ArmL", {-7.5f, 0, 1.0f});
    k.Ball("Arm", 2.4f, sheet, {-1.5f, 0, 0}, {1.4f, 0.8f, 0.8f}, left);
    Transform* right = k.Hinge("ArmR", {7.5f, 0, 1.0f});
    k.Ball("Arm", 2.4f, sheet, {1.5f, 0, 0}, {1.4f, 0.8f, 0.8f}, right);
    k.idle->bobHeight = 3.0f;
    k.idle->bobSpeed = 0.9f;
    // Only the ghost sets squash; the other pets keep the value PetIdle starts with.
    k.idle->squash = 0.06f;
    k.idle->flapDegrees = 20.0f;
    k.idle->flapSpeed = 1.5f;
    return k.root;
}

GameObject* Phoenix(World& world, Transform* parent) {
    Kit k(world, parent, "Pet_Phoenix");
    const Color gold = Hex(0xFFD700), flame = Hex(0xFF8C00), ember = Hex(0xFF4A1E);
    k.Ball("Body", 7.5f, gold, {0, 0, 0}, {1.0f, 0.95f, 1.2f});
    k.Ball("Head", 5.2f, gold, {0, 8.5f, 4.0f});
    k.Piece("Beak", MeshFactory::Cone(1.6f, 4.0f, 10), Hex(0xE8731E), {0, 8.0f, 9.6f}, {1, 1, 1}, {90, 0, 0});
    k.Eyes(9.6f, 8.0f, 2.3f, 1.2f);
    // Each crest feather stands 2.2 further back and leans 18 degrees more: -20, -38, then -56.
    for (int c = 0; c < 3; ++c)
        k.Piece("Crest", MeshFactory::Cone(1.2f, 5.5f, 8), ember, {0, 13.0f, 3.5f - c * 2.2f}, {1, 1, 1},
                {-20.0f - c * 18.0f, 0, 0}, nullptr, true);
    // Three feathers fan out at -18, 0 and 18 degrees, the middle one in the darker ember colour.
    for (int f = -1; f <= 1; ++f)
        k.Piece("Tail", MeshFactory::Cone(2.0f, 12.0f, 8), f == 0 ? ember : flame, {f * 2.5f, -1.0f, -11.0f},
                {1, 1, 0.5f}, {-105, f * 18.0f, 0}, nullptr, true);
    Transform* left = k.Hinge("WingL", {-6.5f, 3.0f, 0});
    k.Piece("Wing", MeshFactory::Cone(6.0f, 16.0f, 3), flame, {-8.0f, 2.0f, 0}, {1.0f, 1.0f, 0.22f},
            {0, 0, 70}, left, true);
    Transform* right = k.Hinge("WingR", {6.5f, 3.0f, 0});
    k.Piece("Wing", MeshFactory::Cone(6.0f, 16.0f, 3), flame, {8.0f, 2.0f, 0}, {1.0f, 1.0f, 0.22f},
            {0, 0, -70}, right, true);
    k.idle->bobHeight = 2.2f;
    k.idle->flapDegrees = 32.0f;
    k.idle->flapSpeed = 3.6f;
    return k.root;
}

}  // namespace

GameObject* Build(World& world, int id, Transform* parent) {
    GameObject* pet = nullptr;
    // The cases must cover 0 to kCount - 1, since the pet start situation lists its ids from that
    // count. An unknown id returns before anything is created.
    switch (id) {
        case 0:
            pet = Duck(world, parent);
            break;
        case 1:
            pet = Cat(world, parent);
            break;
        case 2:
            pet = Dragon(world, parent);
            break;
        case 3:
            pet = RobotBall(world, parent);
            break;
        case 4:
            pet = Ghost(world, parent);
            break;
        case 5:
            pet = Phoenix(world, parent);
            break;
        default:
            return nullptr;
    }
    // Each pet bobs out of step with the others.
    pet->GetComponent<PetIdle>()->phase = id * 0.37f;
    // Done last, when all pieces exist, so that the whole pet shares the parent's layer. Without a
    // parent the layers stay as created.
    if (parent) pet->SetLayerRecursively(parent->gameObject()->layer());
    return pet;
}

}  // namespace PetLooks

namespace {
// Runs at static initialisation, so PetManager can ask for a model without including this file.
const Query<GameObject*(World&, int, Transform*)>::Registration petLooks(PetManager::PetModel(),
                                                                         &PetLooks::Build);
}  // namespace
