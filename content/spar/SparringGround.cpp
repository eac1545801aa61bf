/*
 * Sets up the sparring ground and offers it as three start situations. Enter does the common work:
 * it builds the floor, switches the hub off, moves the hero and places a dummy if there is none.
 * The ground and the dummy are found again by the names of their root objects, so entering twice
 * reuses both. The "spar-power" and "spar-skill" starts call Enter first and then run a coroutine
 * that waits for the game to be free before it changes any stats.
 */
#include "content/spar/SparringGround.h"

#include "combat/CharacterAnimatorManager.h"
#include "combat/CharacterLocomotionManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerCombatManager.h"
#include "combat/PlayerManager.h"
#include "combat/skins/CharacterSkinManager.h"
#include "content/arenas/ArenaMapBuilder.h"
#include "content/characters/FighterBuilder.h"
#include "content/characters/OverheadBar.h"
#include "content/characters/RagdollBuilder.h"
#include "content/spar/SparringCombat.h"
#include "content/spar/SparringPartner.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "core/UIController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

namespace SparringGround {

namespace {
constexpr const char* kGroundName = "SparringGround";
constexpr const char* kDummyName = "SparringDummy";

// The recipe behind FighterTemplate. It leaves punchBack at its default, so what comes out is a
// dummy until PlaceFighter says otherwise.
void BuildFighter(GameObject& root) {
    root.SetLayer(Layers::Character);
    FighterBuilder::AddController(root);
    FighterBuilder::AddAnimator(root);
    FighterBuilder::AddBody<CharacterSkinManager>(root, TypeBody::brawnixEnemy, 0);
    FighterBuilder::AddAgent(root, 250.0f);
    root.AddComponent<SparringPartner>();
    root.AddComponent<CharacterStats>();
    root.AddComponent<SparringCombat>();
    root.AddComponent<CharacterLocomotionManager>();
    root.AddComponent<CharacterAnimatorManager>();
    OverheadBar::Build(root);
    FighterBuilder::AddAttackRing(root);
    // Repeated for the whole tree, because the first SetLayer came before the body, the bar and
    // the ring were built and so could not reach their objects.
    root.SetLayerRecursively(Layers::Character);
}

// Roots already queued for destruction are passed over, so a ground or dummy on its way out is not
// taken for a live one and a new one can be built.
GameObject* FindRoot(World& world, std::string_view name) {
    for (GameObject* root : world.RootObjects())
        if (root->name() == name && !root->IsDestroyQueued()) return root;
    return nullptr;
}
}  // namespace

const Template& FighterTemplate() {
    // Registered on the first call and found by name afterwards.
    if (const Template* found = Templates::Find("SparringPartner")) return *found;
    return Templates::Register("SparringPartner", BuildFighter);
}

SparringPartner* PlaceFighter(World& world, Vector3 position, Quaternion rotation, bool punchBack) {
    RagdollBuilder::SetUpCollisions(world);
    GameObject* go = world.Instantiate(FighterTemplate(), position, rotation);
    if (!go) return nullptr;
    // Set on the new instance and not in the template, which dummies and fighters share.
    if (auto* combat = go->GetComponent<SparringCombat>()) combat->punchBack = punchBack;
    return go->GetComponent<SparringPartner>();
}

GameObject* BuildGround(World& world) {
    if (GameObject* existing = FindRoot(world, kGroundName)) return existing;
    GameObject* root = world.CreateGameObject(kGroundName);
    root->transform()->SetPosition(kCenter);
    ArenaMapBuilder::Layout layout;
    layout.name = kGroundName;
    layout.halfSize = kHalfSize;
    // With a half size of 1500 the spawn radius is 900.
    layout.spawnRadius = kHalfSize * 0.6f;
    layout.floor = Color(0.42f, 0.47f, 0.55f);
    ArenaMapBuilder::BuildFlat(*root, layout);
    return root;
}

SparringPartner* Dummy(World& world) {
    GameObject* go = FindRoot(world, kDummyName);
    return go ? go->GetComponent<SparringPartner>() : nullptr;
}

// The hero is checked before anything is touched, so a false return leaves the world as it was.
// The floor is built before the hero is teleported, so there is ground at the place it arrives.
bool Enter(World& world) {
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (!hero) {
        Log::Error("[combat] spar: there is no hero to spar with");
        return false;
    }
    BuildGround(world);
    if (GameManager::i->mainWorld) GameManager::i->mainWorld->SetActive(false);
    // The arena display too, for its skill button and meters.
    if (UIController::i && UIController::i->uIMinigame) UIController::i->uIMinigame->SetActive(true);
    // The hero stands at x = -45 and the dummy at x = 45, so they are 90 units apart, less than
    // the default reach of 110 in SparringCombat.
    hero->Teleport(kCenter + kHeroMark);
    hero->transform()->SetRotation(Quaternion::Euler(0.0f, kHeroYaw, 0.0f));
    // On a second entry the dummy stays where it is, with the stats it has; only the hero is put
    // back on its mark.
    if (!Dummy(world)) {
        SparringPartner* dummy =
            PlaceFighter(world, kCenter + kDummyPost, Quaternion::Euler(0.0f, kDummyYaw, 0.0f), false);
        // Dummy() searches for this name. Without it the next Enter would place a second fighter,
        // and the coroutines below would not find this one.
        if (dummy) dummy->gameObject()->SetName(kDummyName);
    }
    return true;
}

}  // namespace SparringGround

namespace {
const StartSituations::Registration sparStart{
    {"spar",
     "the hero on a sparring ground of its own, a dummy fighter within reach",
     {},
     [](World& world, const std::string&) { return SparringGround::Enter(world); }}};

// Skill id cast as soon as nothing holds the game (the welcome advert).
Routine CastWhenFree(Ref<PlayerCombatManager> fighter, int id) {
    using SparringGround::Dummy;
    co_await Until([] { return !GameManager::isPausing; });
    co_await Seconds(0.5f);
    // The fighter may have been destroyed during the waits, so the reference is tested again
    // before it is used.
    if (!fighter) co_return;
    // A sturdier dummy, so the skill's whole effect can be seen on it.
    if (SparringPartner* dummy = Dummy(*fighter->world())) {
        CharacterStats* stats = dummy->characterStats;
        // All three values are set together so that the bar, redrawn on the next line, shows a
        // full 5000 of 5000.
        stats->baseStats.hpMax = stats->baseStats.hpBase = stats->baseStats.hpCurrent = 5000;
        stats->UpdateCanvasCharacter();
    }
    // The skill is equipped and the mana filled before UseSkill, so that the cast finds both in
    // place.
    fighter->ChangeSkill(id);
    fighter->GetComponent<CharacterStats>()->baseStats.manaCurrent = 100;
    fighter->UseSkill();
}

// The hero's power meter full as soon as nothing holds the game: its next blow is a power punch, the dummy
// (sturdy enough not to die of it) is flung as a ragdoll and gets up again.
Routine PowerWhenFree(Ref<PlayerManager> hero) {
    using SparringGround::Dummy;
    co_await Until([] { return !GameManager::isPausing; });
    co_await Seconds(0.5f);
    if (!hero) co_return;
    if (SparringPartner* dummy = Dummy(*hero->world())) {
        CharacterStats* stats = dummy->characterStats;
        // Lower than the 5000 of the skill start, but again set in all three values so that the
        // bar is full.
        stats->baseStats.hpMax = stats->baseStats.hpBase = stats->baseStats.hpCurrent = 1000;
        stats->UpdateCanvasCharacter();
    }
    CharacterStats* stats = hero->characterStats;
    // Stamped with the present time, as SparringCombat does whenever a blow adds power, so the
    // meter counts as just raised.
    stats->timeIncreasePower = Time::time();
    stats->baseStats.powerCurrent = stats->baseStats.powerMax;
}

const StartSituations::Registration sparPowerStart{
    {"spar-power",
     "the sparring ground, the hero's power meter full once the game runs (a knock-down)",
     {},
     [](World& world, const std::string&) {
         // A true result from Enter also means that GameManager::i and its player exist, so the
         // next line reads them without a test.
         if (!SparringGround::Enter(world)) return false;
         PlayerManager* hero = GameManager::i->player;
         // The coroutine is started on the hero, the same object whose reference it tests after
         // waiting.
         hero->StartCoroutine(PowerWhenFree(hero));
         return true;
     }}};

// The same with skill N equipped and cast once the game runs, for looking at the skills.
const StartSituations::Registration sparSkillStart{
    {"spar-skill", "the sparring ground, skill N cast once the game runs",
     [] {
         // The values offered for N. The chosen one arrives below as text and goes through
         // std::stoi, "3" becoming skill id 3, so each entry has to be a number.
         return std::vector<std::string>{"1", "2", "3", "4"};
     },
     [](World& world, const std::string& argument) {
         if (!SparringGround::Enter(world)) return false;
         PlayerCombatManager* fighter = GameManager::i->player->playerCombatManager;
         // By now the ground has been entered; false here only means that no skill can be cast.
         if (!fighter) return false;
         fighter->StartCoroutine(CastWhenFree(fighter, std::stoi(argument)));
         return true;
     }}};
}  // namespace
