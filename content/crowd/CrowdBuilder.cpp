/*
 * Populates the hub floor with decorative gym-goers. A scene step calls Build, which lays out the
 * wandering areas and calls Spawn for each walker; Spawn instantiates the shared template and then
 * sets what differs between walkers, their area and body set. Everything they have in common is
 * assembled in BuildGymGoer, which the template runs. Components are linked by plain pointers
 * during assembly, so each must exist before the one that refers to it.
 */
#include "content/crowd/CrowdBuilder.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "combat/skins/CharacterSkinManager.h"
#include "content/SceneBuilders.h"
#include "content/characters/BodyPartBuilder.h"
#include "content/characters/CharacterWorldScale.h"
#include "content/crowd/CrowdAnimations.h"
#include "core/data/DataController.h"
#include "meta/crowd/CharDecorAnim.h"
#include "meta/crowd/CharDecorFixAnimEvent.h"
#include "meta/crowd/CharDecorRunning.h"
#include "meta/crowd/RandomSkinNPC.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/World.h"

namespace CrowdBuilder {

namespace {
// Areas clear of the stations (z below -1100), the arena mats (z above 1050) and the hero's spawn.
struct Area {
    Vector3 centre;
    float range;
    int count;
};
// Taking range as a radius, the third area reaches down to z = -650 - 400 = -1050, 50 units short
// of the stations, so moving or widening it needs that sum redone. The counts add up to eight
// gym-goers.
constexpr Area kAreas[] = {
    {{-1000, 0, -250}, 550, 3},
    {{1000, 0, -250}, 550, 3},
    {{0, 0, -650}, 400, 2},
};

struct DumbbellLook {
    Color colour;
    float plate;  // plate radius, metres
};
// Both hands build their models from this table in the same order, so one index means the same
// look left and right.
constexpr DumbbellLook kDumbbells[] = {
    {Color(0.12f, 0.12f, 0.13f), 0.045f},
    {Color(0.75f, 0.15f, 0.15f), 0.055f},
    {Color(0.15f, 0.35f, 0.80f), 0.065f},
};

GameObject* Piece(World& world, const char* name, Transform* parent, MeshPtr mesh, Color colour,
                  Vector3 position, Vector3 euler = {}) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(Material::Toon(colour));
    return go;
}

// A dumbbell in the hand, hidden until a break; one child per look, in skeleton units.
GameObject* Dumbbell(World& world, Skeleton& skeleton, const char* bone, const char* name) {
    GameObject* holder = world.CreateGameObject(name, skeleton.FindBone(bone));
    holder->transform()->SetLocalPosition({0, 0, 0});
    for (const DumbbellLook& look : kDumbbells) {
        GameObject* model = world.CreateGameObject("Model", holder->transform());
        // The grip runs forward, across the closed hand.
        Piece(world, "Bar", model->transform(), MeshFactory::Cylinder(0.012f, 0.26f, 8),
              Color(0.7f, 0.7f, 0.72f), {}, {90, 0, 0});
        // The bar reaches 0.13 either side of the hand and each plate covers 0.08 to 0.12, which
        // leaves 0.01 of bar showing beyond it.
        for (float z : {-0.1f, 0.1f})
            Piece(world, "Plate", model->transform(), MeshFactory::Cylinder(look.plate, 0.04f, 12),
                  look.colour, {0, 0, z}, {90, 0, 0});
    }
    holder->SetActive(false);
    return holder;
}

void BuildGymGoer(GameObject& root) {
    World& world = *root.world();
    root.SetLayer(Layers::Default);

    auto* agent = root.AddComponent<NavMeshAgent>();
    agent->speed = kWalkSpeed;
    agent->acceleration = 600.0f;
    agent->angularSpeed = 360.0f;
    agent->stoppingDistance = 20.0f;
    agent->radius = 30.0f;
    agent->height = 180.0f;
    auto* animator = root.AddComponent<Animator>(CrowdAnimations::Controller());

    GameObject* model = world.CreateGameObject("Model", root.transform());
    // Only the model child is scaled, so the agent's radius and height on the root stay in world
    // units while the body and dumbbells are built in metres.
    model->transform()->SetLocalScale(Vector3::one() * CharacterWorldScale::kModelScale);
    auto* skeleton = model->AddComponent<Skeleton>();
    skeleton->Build();
    // The skinned bare body, its part holder and dissolve effect; the parts are picked at start.
    auto* manager = BodyPartBuilder::AddSkin<CharacterSkinManager>(*skeleton, TypeBody::brawnix, 0);

    auto* skin = root.AddComponent<RandomSkinNPC>();
    skin->type = TypeBody::brawnix;
    skin->skinManager = manager;
    // These come from the manager, so both components dress the same body; AddSkin has to run
    // first.
    skin->baseSkinned = manager->baseSkinned;
    skin->skinHolder = manager->skinHolder;

    auto* running = root.AddComponent<CharDecorRunning>();
    running->agent = agent;
    running->anim = animator;
    running->leftDumbbell = Dumbbell(world, *skeleton, "LeftHand", "LeftDumbbell");
    running->rightDumbbell = Dumbbell(world, *skeleton, "RightHand", "RightDumbbell");
    root.AddComponent<CharDecorAnim>();
    root.AddComponent<CharDecorFixAnimEvent>();
    // Comes last because the layer must also reach the model, bones and dumbbells made since the
    // root's own layer was set.
    root.SetLayerRecursively(Layers::Default);
}

// The lookup comes first so that the builder is registered once, however many gym-goers are
// spawned.
const Template& GymGoer() {
    if (const Template* found = Templates::Find(kTemplateName)) return *found;
    return Templates::Register(kTemplateName, BuildGymGoer);
}

GameObject* FindOrMake(World& world, Transform* parent, const char* name) {
    if (Transform* found = parent->Find(name)) return found->gameObject();
    return world.CreateGameObject(name, parent);
}
}  // namespace

GameObject* Spawn(World& world, Transform* parent, Vector3 position, Transform* center, float range,
                  int idBody) {
    GameObject* goer = world.Instantiate(GymGoer(), position, Quaternion::identity(), parent);
    auto* running = goer->GetComponent<CharDecorRunning>();
    running->center = center;
    running->range = range;
    auto* skin = goer->GetComponent<RandomSkinNPC>();
    skin->idBody = idBody;
    // The set goes to both components before the parts are picked at start, so they agree on the
    // body.
    if (skin->skinManager) skin->skinManager->idBody = idBody;
    return goer;
}

// Existing roots are reused, but areas and walkers are made anew on each call, so a second call
// would double the crowd.
GameObject* Build(World& world, GameObject* hub) {
    GameObject* decorations = FindOrMake(world, hub->transform(), "Decorations");
    GameObject* crowd = FindOrMake(world, decorations->transform(), kRootName);
    // Gym-goers take the body sets in turn.
    const int sets = DataController::TablesLoaded()
                         ? std::max(1, static_cast<int>(DataController::Tables().skin.brawnixBody.size()))
                         : 1;
    // Runs on across the areas, so names stay unique and body sets keep rotating: with three sets
    // the eight walkers take 0, 1, 2, 0, 1, 2, 0, 1. The minimum of one set above keeps the modulo
    // from dividing by zero on an empty table.
    int n = 0;
    for (size_t a = 0; a < std::size(kAreas); ++a) {
        const Area& area = kAreas[a];
        GameObject* centre = world.CreateGameObject("Area" + std::to_string(a), crowd->transform());
        centre->transform()->SetLocalPosition(area.centre);
        for (int k = 0; k < area.count; ++k, ++n) {
            // Spread on a ring inside the area; the first wander picks take them on from there.
            const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(area.count);
            // With three walkers and a range of 550, they stand 275 units from the centre at 0,
            // 120 and 240 degrees.
            const Vector3 at = centre->transform()->position() +
                               Vector3(std::cos(angle), 0, std::sin(angle)) * (area.range * 0.5f);
            GameObject* goer =
                Spawn(world, crowd->transform(), at, centre->transform(), area.range, n % sets);
            goer->SetName("GymGoer" + std::to_string(n));
        }
    }
    return crowd;
}

}  // namespace CrowdBuilder

namespace {
const SceneBuilders::Registration crowdStep{{"crowd", SceneStep::HubLife, [](GameSceneParts& parts) {
                                                 CrowdBuilder::Build(parts.world, parts.hub);
                                             }}};
}  // namespace
