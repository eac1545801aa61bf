/*
 * Turns the hub's machines into places to train. The scene build's Systems step calls Build, which
 * walks the children of "Stations", reads a kind from each name and lets MakeStation add the
 * volume, the models and the TrainingZoneTrigger that ties them together. It then gives the hero's
 * PlayerTraining its two projectile templates and a holder for weights. The start situations come
 * later: they find a finished station by its path under "Hub/Stations" and take the hero from
 * GameManager, so they depend on Build having run.
 */
#include "content/training/TrainingStations.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/PlayerManager.h"
#include "content/SceneBuilders.h"
#include "content/training/StationModels.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "core/data/DataController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "progression/PlayerTraining.h"
#include "progression/PrismProjectileScript.h"
#include "progression/TrainingZoneTrigger.h"

namespace TrainingStations {

namespace {

// The volume covers the training spot ("EntryPoint", 140 in front of the machine) but stops short of the
// exit point (220) by more than the hero's radius, so walking out leaves it.
constexpr float kTriggerNear = 90.0f;
// The spot at 140 has 30 of volume behind it up to this face, and the exit at 220 lies 50 beyond
// it. Moving either face or either point changes those margins.
constexpr float kTriggerFar = 170.0f;
constexpr float kTriggerWidth = 200.0f;
constexpr float kTriggerHeight = 200.0f;
// Hand height of a grown hero, in front of the chest: where a Body station's weight is held.
const Vector3 kHeroWeightHolder{0, 120, 35};

// Only the start of the name counts, after one "Vip" is dropped: "Arms1" and "VipArms" both give
// Arms, and a trailing number is ignored. The comparison is case sensitive, and no match gives
// nullopt, on which Build skips the object.
std::optional<TypeTrainZone> KindOf(std::string_view name) {
    if (name.starts_with("Vip")) name.remove_prefix(3);
    if (name.starts_with("Arms")) return TypeTrainZone::Arms;
    if (name.starts_with("Magic")) return TypeTrainZone::Magic;
    if (name.starts_with("Body")) return TypeTrainZone::Body;
    return std::nullopt;
}

GameObject* Shape(World& world, const char* name, Transform* parent, MeshPtr mesh, Color colour,
                  Vector3 position, int layer) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(position);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(Material::Toon(colour));
    go->SetLayer(layer);
    return go;
}

// A glowing orb that flies on its body without touching anything; the sweep finds what it strikes.
const Template& Projectile(const char* name, Color colour, float radius) {
    // The name is the key: once it is registered, later calls return that template and ignore the
    // colour and radius passed in.
    if (const Template* found = Templates::Find(name)) return *found;
    // Colour and radius are captured by value, so the builder function does not depend on this
    // call's arguments still being alive.
    return Templates::Register(name, [colour, radius](GameObject& root) {
        root.SetLayer(Layers::Effect);
        auto* body = root.AddComponent<Rigidbody>();
        body->useGravity = false;
        auto* script = root.AddComponent<PrismProjectileScript>();
        script->colliderRadius = radius;
        script->collideOffset = 0.15f * 100.0f;
        // The impact effect is optional. If "Eff_Hit" is not registered when this runs, the script
        // keeps its default.
        if (const Template* hit = Templates::Find("Eff_Hit")) script->impactParticle = *hit;
        GameObject* core = Shape(*root.world(), "Core", root.transform(), MeshFactory::Sphere(radius), colour,
                                 Vector3::zero(), Layers::Effect);
        // The trail is smaller, half transparent and set back on z. For radius 15 it is a sphere
        // of 9 centred at -22.5, reaching to -13.5, so it just overlaps the core, which ends at
        // -15.
        GameObject* trail =
            Shape(*root.world(), "Trail", root.transform(), MeshFactory::Sphere(radius * 0.6f),
                  Color(colour.r, colour.g, colour.b, 0.5f), {0, 0, -radius * 1.5f}, Layers::Effect);
        (void)core;
        script->trailParticles.push_back(trail);
    });
}

Transform* Child(GameObject* station, const char* name) {
    return station->transform()->Find(name);
}

// Expects a station without a trigger, since it adds components unconditionally. The models are
// built before the zone because their parts fill its fields, and Show() comes last, when those
// fields are set.
void MakeStation(World& world, GameObject* station, TypeTrainZone kind) {
    const bool vip = station->name().starts_with("Vip");
    auto* volume = station->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    // The centre lies at z (90 + 170) / 2 = 130 with a depth of 80, which gives exactly 90 to 170.
    // Half the height as y puts the bottom of the box at the station's origin.
    volume->center = {0, kTriggerHeight / 2, (kTriggerNear + kTriggerFar) / 2};
    volume->size = {kTriggerWidth, kTriggerHeight, kTriggerFar - kTriggerNear};

    // Before the tables are loaded the models are built for a single row.
    const int rows = DataController::TablesLoaded()
                         ? static_cast<int>(DataController::Tables().weightData.data.Weight.size())
                         : 1;
    const StationModels::Parts parts = StationModels::Build(world, station, kind, vip, rows);
    auto* zone = station->AddComponent<TrainingZoneTrigger>();
    zone->type = kind;
    zone->isVip = vip;
    zone->enterPos = Child(station, "EntryPoint");
    zone->outPos = Child(station, "ExitPoint");
    zone->lookAtTarget = parts.lookAt;
    zone->anim = parts.target;
    zone->weights = parts.weights;
    zone->weightHolder = parts.weightRest;
    zone->weightParent = parts.weightParent;
    zone->cameraTrain = parts.cameraTrain;
    // A missing point is reported, but the station is still set up; the start situations check
    // enterPos before teleporting to it.
    if (!zone->enterPos || !zone->outPos)
        Log::Error("[training] station \"{}\" lacks its EntryPoint or ExitPoint", station->name());
    zone->Show();
}

// The first station of a kind ("Arms": "Arms1"; "VipArms": "VipArms").
TrainingZoneTrigger* StationNamed(World& world, const std::string& argument) {
    GameObject* station = world.Find("Hub/Stations/" + argument);
    if (!station) station = world.Find("Hub/Stations/" + argument + "1");
    // Also null for a station that exists but has not been through MakeStation.
    return station ? station->GetComponent<TrainingZoneTrigger>() : nullptr;
}

// The hero put on a station's training spot as if it had walked there and stood still; at a VIP station
// as if the stay's advert had been watched.
bool StartTraining(World& world, const std::string& argument) {
    TrainingZoneTrigger* zone = StationNamed(world, argument);
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    PlayerTraining* training = hero ? hero->playerTraining : nullptr;
    if (!zone || !training) {
        Log::Error("[training] no station \"{}\" or no hero to train there", argument);
        return false;
    }
    // A station that cannot be entered, such as a VIP one without time, gets a fresh stay before
    // the hero is put there.
    if (!zone->canEnterTrain) zone->SetNewTimeInVipZone();
    if (zone->enterPos) hero->Teleport(zone->enterPos->position());
    // EnterTrainZone takes no argument, so the zone has to be stored before the call.
    training->trainZone = zone;
    training->EnterTrainZone();
    return true;
}

// The hero standing on the VIP station of a kind with no time left: the entry offer up.
bool StartVipOffer(World& world, const std::string& argument) {
    TrainingZoneTrigger* zone = StationNamed(world, "Vip" + argument);
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (!zone || !hero || !zone->enterPos) {
        Log::Error("[training] no VIP {} station or no hero", argument);
        return false;
    }
    // The time is cleared and the station refreshed before the hero is moved, so he arrives at a
    // station with no stay left.
    zone->timeInVipZoneRemaining(0.0f);
    zone->Show();
    hero->Teleport(zone->enterPos->position());
    return true;
}

// Training at the VIP station of a kind with its stay about to run out: the end offer comes up at once.
bool StartVipEnd(World& world, const std::string& argument) {
    if (!StartTraining(world, "Vip" + argument)) return false;
    // Shortened only after training has started, because StartTraining may itself set a new stay
    // and would overwrite the half second.
    if (TrainingZoneTrigger* zone = StationNamed(world, "Vip" + argument)) zone->timeInVipZoneRemaining(0.5f);
    return true;
}

// Defined above the registrations that use it, so it is initialised before them. Their functions
// return a copy.
const std::vector<std::string> kKindNames{"Arms", "Magic", "Body"};

const StartSituations::Registration vipOfferStart{
    {"vipoffer", "the hero on a VIP station of that kind without time, its entry offer up",
     [] { return kKindNames; }, StartVipOffer}};

const StartSituations::Registration vipEndStart{
    {"vipend", "the hero training at a VIP station of that kind as its stay runs out, the end offer up",
     [] { return kKindNames; }, StartVipEnd}};

// VIP names are listed in full here because StartTraining adds no prefix, unlike the two
// situations above, which put "Vip" before the kind.
const StartSituations::Registration trainStart{
    {"train", "the hero training at the first station of a kind, its panel open",
     [] { return std::vector<std::string>{"Arms", "Magic", "Body", "VipArms", "VipMagic", "VipBody"}; },
     StartTraining}};

}  // namespace

// The two halves are independent: without "Stations" the hero is still equipped, and without a
// hero the stations are still made.
void Build(World& world, GameObject* hub, PlayerManager* hero) {
    Transform* stations = hub ? hub->transform()->Find("Stations") : nullptr;
    if (!stations) {
        Log::Error("[training] the hub has no \"Stations\"; no station can be used");
    } else {
        for (Transform* child : stations->children()) {
            GameObject* station = child->gameObject();
            // Without this check a second call would give the station another collider, model and
            // trigger.
            if (station->GetComponent<TrainingZoneTrigger>()) continue;
            const std::optional<TypeTrainZone> kind = KindOf(station->name());
            if (!kind) {
                Log::Warning("[training] \"{}\" is not a station of a known kind", station->name());
                continue;
            }
            MakeStation(world, station, *kind);
        }
    }
    if (!hero) return;
    auto* training = hero->GetComponent<PlayerTraining>();
    if (!training) {
        Log::Error("[training] the hero has no PlayerTraining");
        return;
    }
    training->kiProjectile = Projectile(kProjectile, Color(0.55f, 0.45f, 1.0f), 15.0f);
    training->kiProjectileVip = Projectile(kProjectileVip, Color(1.0f, 0.8f, 0.3f), 20.0f);
    // A holder that is already set is kept, so repeated calls do not pile up "WeightHolder"
    // children.
    if (!training->weightHolder) {
        GameObject* holder = world.CreateGameObject("WeightHolder", hero->transform());
        holder->transform()->SetLocalPosition(kHeroWeightHolder);
        training->weightHolder = holder->transform();
    }
}

}  // namespace TrainingStations

namespace {
const SceneBuilders::Registration trainingStep{
    {"training-stations", SceneStep::Systems,
     [](GameSceneParts& parts) { TrainingStations::Build(parts.world, parts.hub, parts.hero); }}};
}  // namespace
