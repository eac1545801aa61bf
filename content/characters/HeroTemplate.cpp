/*
 * Describes the hero as a template, places copies of it in a world and adds a hero step to the
 * building of the game scene. That step calls PlaceInGameScene, which scales the physics, looks
 * for the spawn point and calls Place; Place instantiates the template from Get and links the new
 * hero to the game manager and the input. The camera, the touch stick and the level display are
 * connected afterwards, because they need the finished hero.
 */
#include "content/characters/HeroTemplate.h"

#include "content/SceneBuilders.h"
#include "progression/PlayerTraining.h"

#include "combat/PlayerAnimatorManager.h"
#include "combat/PlayerCombatManager.h"
#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/input/PlayerInputSystem.h"
#include "combat/skins/PlayerSkinManager.h"
#include "content/characters/CharacterAnimations.h"
#include "content/characters/CharacterWorldScale.h"
#include "content/characters/FighterBuilder.h"
#include "content/characters/HeroControls.h"
#include "content/characters/OverheadBar.h"
#include "content/characters/RagdollBuilder.h"
#include "core/GameManager.h"
#include "core/data/DataController.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/CharacterController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "presentation/audio/FootstepSounds.h"
#include "presentation/camera/CameraController.h"

namespace HeroTemplate {

namespace {
// Also while the scene is being built, before its objects count as active.
GameObject* FindNamed(const Transform* t, std::string_view name) {
    // Depth first, the object itself before its children, so with duplicate names the first one in
    // hierarchy order wins.
    if (t->name() == name) return t->gameObject();
    for (const Transform* child : t->children())
        if (GameObject* found = FindNamed(child, name)) return found;
    return nullptr;
}
GameObject* FindNamed(World& world, std::string_view name) {
    for (GameObject* root : world.RootObjects())
        if (GameObject* found = FindNamed(root->transform(), name)) return found;
    return nullptr;
}

void Build(GameObject& root) {
    root.SetTag("Player");
    // Set before the body is added, because AddSkeleton copies the root's layer to the model.
    root.SetLayer(Layers::Character);

    auto* controller = root.AddComponent<CharacterController>();
    controller->radius = kRadius;
    controller->height = kHeight;
    controller->stepOffset = 30.0f;
    // With these values the centre is 90 + 1 = 91, so the capsule spans 1 to 181 above the root.
    controller->skinWidth = 1.0f;
    // The capsule floats skinWidth above what it stands on; lift it so the root sits on the floor.
    controller->center = Vector3(0.0f, kHeight * 0.5f + controller->skinWidth, 0.0f);

    // The gym crowd steers around the hero; the hero walks by its capsule and is never pushed.
    auto* obstacle = root.AddComponent<NavMeshObstacle>();
    // The same size as the capsule, so the crowd keeps clear of the space the hero really fills.
    obstacle->radius = kRadius;
    obstacle->height = kHeight;

    root.AddComponent<Animator>(CharacterAnimations::Controller());
    root.AddComponent<FootstepSounds>();  // the walk and run cycles' steps

    World* world = root.world();
    // The outfit comes from the saved part ids when the hero starts.
    FighterBuilder::AddBody<PlayerSkinManager>(root, TypeBody::brawnix, 0);

    GameObject* walker = world->CreateGameObject("Agent", root.transform());
    auto* agent = walker->AddComponent<NavMeshAgent>();
    // These settings equal those of FighterBuilder::AddAgent at speed 200, but they are separate
    // code: a change there does not reach the hero.
    agent->radius = kRadius;
    agent->height = kHeight;
    agent->speed = 200.0f;
    agent->acceleration = 2000.0f;
    agent->angularSpeed = 720.0f;
    agent->stoppingDistance = 5.0f;
    agent->SetEnabled(false);

    auto* manager = root.AddComponent<PlayerManager>();
    root.AddComponent<PlayerStats>();
    root.AddComponent<PlayerTraining>();
    root.AddComponent<PlayerCombatManager>();
    root.AddComponent<PlayerLocomotionManager>();
    root.AddComponent<PlayerAnimatorManager>();
    // The hero's bar stays hidden (its stats hide it); the ring shows its reach in the arenas.
    OverheadBar::Build(root);
    FighterBuilder::AddAttackRing(root);
    manager->characterController = controller;
    // The agent sits on a child, where GetComponent on the root would not find it, so the manager
    // is handed the pointer.
    manager->agent = agent;
    // Last, so that it reaches the children made above, bones included; a child added after this
    // line would keep its own layer.
    root.SetLayerRecursively(Layers::Character);
}
}  // namespace

const Template& Get() {
    // Looking the name up first keeps a second call from registering the template again.
    if (const Template* found = Templates::Find(kName)) return *found;
    return Templates::Register(kName, Build);
}

PlayerManager* Place(World& world, Vector3 position, Quaternion rotation) {
    // The ignored layer pair belongs to one world's physics, so it is set for the world of each
    // placing; repeating it changes nothing.
    RagdollBuilder::SetUpCollisions(world);
    GameObject* hero = world.Instantiate(Get(), position, rotation);
    auto* player = hero->GetComponent<PlayerManager>();
    // The argument true includes inactive objects. Without a game manager the link is skipped and
    // the hero is still placed.
    if (auto* gm = world.FindObjectOfType<GameManager>(true)) gm->player = player;
    auto* input = world.FindObjectOfType<PlayerInputSystem>(true);
    if (!input) input = world.CreateGameObject("PlayerInputSystem")->AddComponent<PlayerInputSystem>();
    // Placing another hero in the same world points the input, and the game manager if there is
    // one, at the newer hero.
    input->player = player;
    return player;
}

PlayerManager* PlaceInGameScene(World& world, RectTransform* controlsParent) {
    // Comes before Place so that the hero's bodies are created in a world already scaled.
    CharacterWorldScale::ApplyPhysicsScale(world);
    Vector3 position{};
    Quaternion rotation = Quaternion::identity();
    if (GameObject* spawn = FindNamed(world, "HeroSpawn")) {
        position = spawn->transform()->position();
        rotation = spawn->transform()->rotation();
    }
    PlayerManager* player = Place(world, position, rotation);
    if (auto* cameras = world.FindObjectOfType<CameraController>(true)) {
        cameras->playerToFollow = player->transform();
        // The target is assigned first, so the hero's transform is in place when this runs.
        cameras->KeepFollow();
    }
    if (controlsParent) HeroControls::BuildFloatingStick(controlsParent);
    return player;
}

}  // namespace HeroTemplate

namespace {
// The constructor of this namespace-scope object does the registering during static
// initialisation, so no code has to call the step by name.
const SceneBuilders::Registration heroStep{{"hero", SceneStep::Hero, [](GameSceneParts& parts) {
                                                parts.hero = HeroTemplate::PlaceInGameScene(parts.world,
                                                                                            parts.canvasRoot);
                                                if (!parts.hero) return;
                                                // The level widgets are copied as they stand now, so
                                                // whatever creates them has to run before this step.
                                                parts.hero->textLevel = parts.expLevel;
                                                parts.hero->fillLevel = parts.expBar;
                                                parts.hero->txtPercentLevel = parts.expPercent;
                                            }}};
}  // namespace
