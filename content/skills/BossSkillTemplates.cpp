/*
 * Builds the bosses' skill objects in code and registers each builder under a template name. Small
 * helpers make the parts (emitters, flat ground shapes, glowing balls, bursts), and the builders
 * combine them on the root object they are given. Skills 1 to 3 also carry a CollisionEffect that
 * looks up its impact template by name, so Register has to enter the impacts before the objects
 * that strike. The radii and speeds come from the header's constants, which keeps a skill's look,
 * reach and warning in step. A scene step in the Effects stage calls Register.
 */
#include "content/skills/BossSkillTemplates.h"

#include <string>
#include <vector>

#include "combat/boss/BossCombatManager.h"
#include "combat/boss/CollisionEffect.h"
#include "combat/boss/FlyingProjectile.h"
#include "content/SceneBuilders.h"
#include "content/skills/SkillEmitter.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace BossSkillTemplates {

namespace {
using Emitter = SkillEmitter;

// The bosses' skill looks: at most 400 particles an emitter.
ParticleSystem* Add(GameObject& root, const Emitter& e) {
    return SkillEmitter::Add(root, e, 400);
}

// A flat shape on the ground, translucent and unlit, that casts no shadow.
MeshRenderer* Flat(GameObject& root, const char* name, MeshPtr mesh, Color color, Vector3 at) {
    // The shape is parented to the root, so `at` is an offset in the root's own space and the
    // shape follows the root's position and turn.
    GameObject* go = root.world()->CreateGameObject(name, root.transform());
    go->SetLayer(Layers::Effect);
    go->transform()->SetLocalPosition(at);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = std::move(mesh);
    auto mat = Material::Unlit(color);
    // Only a colour with alpha below 1 turns blending on. The danger colours have alphas of 0.32
    // and 0.9, so both the fill and the rim blend with the floor.
    mat->transparent = color.a < 1.0f;
    mr->SetSharedMaterial(mat);
    mr->castShadows = false;
    mr->sortingOrder = 1;
    return mr;
}

// A glowing ball: the body of a projectile.
void Ball(GameObject& root, float radius, Color core, Color shell) {
    GameObject* go = root.world()->CreateGameObject("Ball", root.transform());
    go->SetLayer(Layers::Effect);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = MeshFactory::Sphere(radius, 16, 10);
    mr->SetSharedMaterial(Material::Unlit(core));
    mr->castShadows = false;
    GameObject* halo = root.world()->CreateGameObject("Halo", root.transform());
    halo->SetLayer(Layers::Effect);
    auto* hr = halo->AddComponent<MeshRenderer>();
    // The shell is 1.6 times the core's radius and always transparent, so the opaque core shows
    // through it: a core of 32 gets a halo of 51.2.
    hr->mesh = MeshFactory::Sphere(radius * 1.6f, 16, 10);
    auto mat = Material::Unlit(shell);
    mat->transparent = true;
    hr->SetSharedMaterial(mat);
    hr->castShadows = false;
}

// Particles shot ahead of a projectile find what it is about to hit.
void Feelers(GameObject& root) {
    Emitter lead{"Feelers", Color(1, 1, 1, 0.05f)};
    lead.loop = true;
    lead.rate = 40.0f;
    // Speed times lifetime sets how far ahead the feelers look: 1500 * 0.1 = 150 units. At 40
    // particles a second about four are in flight at once. The colour's alpha of 0.05 keeps them
    // almost invisible.
    lead.speed = 1500.0f;
    lead.lifetime = 0.1f;
    lead.size = 4.0f;
    lead.angle = 2.0f;
    lead.euler = {90, 0, 0};  // along the flight
    lead.collides = true;
    Add(root, lead);
}

// Puffs leave in all directions at low speed, covering at most 40 * 0.4 = 16 units while they
// shrink to a fifth of their size. The streak therefore comes from the projectile flying away from
// them.
void Trail(GameObject& root, Color color, float size) {
    Emitter trail{"Trail", color};
    trail.loop = true;
    trail.rate = 50.0f;
    trail.speed = 40.0f;
    trail.lifetime = 0.4f;
    trail.size = size;
    trail.endSize = 0.2f;
    trail.angle = 180.0f;
    Add(root, trail);
}

// The impact look shared by skills 1 to 3, with its spread derived from `reach` so that the
// picture matches the strike radius. Sparks travel reach * 2.5 * 0.45, about 1.13 times the reach,
// and dust reach * 1.5 * 0.7, or 1.05 times. For a reach of 140 that is about 158 and 147 units.
// Changing a lifetime here changes the apparent radius too.
void Burst(GameObject& root, Color color, Color flash, float reach) {
    Emitter fire{"Burst", color, 60};
    fire.speed = reach * 2.5f;
    fire.lifetime = 0.45f;
    fire.size = 40.0f;
    fire.endSize = 2.0f;
    fire.angle = 80.0f;
    fire.radius = 20.0f;
    fire.at = {0, 10, 0};
    Add(root, fire);
    Emitter glow{"Flash", flash, 1};
    // With no speed the single particle stays in place and only swells: for a reach of 140 it
    // starts at size 308 and ends at 462.
    glow.speed = 0.0f;
    glow.lifetime = 0.25f;
    glow.size = reach * 2.2f;
    glow.endSize = 1.5f;
    glow.at = {0, 30, 0};
    Add(root, glow);
    Emitter dust{"Dust", Color(0.55f, 0.5f, 0.45f, 0.7f), 24};
    dust.speed = reach * 1.5f;
    dust.lifetime = 0.7f;
    dust.size = 50.0f;
    dust.endSize = 2.0f;
    dust.angle = 88.0f;
    dust.at = {0, 5, 0};
    Add(root, dust);
}

// A warning disc with a bright rim.
void Disc(GameObject& root, float radius, Color fill, Color rim) {
    // The rim lies one unit above the fill so that the two do not fight for the same depth. It
    // covers the outer tenth of the radius: for 130 it runs from 117 to 130, and its outer edge is
    // the radius being warned of.
    Flat(root, "Fill", MeshFactory::Ring(0.0f, radius, 0.0f, 48), fill, {0, 3, 0});
    Flat(root, "Rim", MeshFactory::Ring(radius * 0.9f, radius, 0.0f, 48), rim, {0, 4, 0});
}

// A warning strip from the object forward: length long, width wide, with an arrow head.
void Strip(GameObject& root, float length, float width, Color fill, Color rim) {
    // The middle of the plane is moved forward by half the length so that the strip starts at the
    // root: a length of 1200 is centred at 600 and covers 0 to 1200.
    Flat(root, "Fill", MeshFactory::Plane(width, length), fill, {0, 3, length * 0.5f});
    Flat(root, "EdgeL", MeshFactory::Plane(8.0f, length), rim, {-width * 0.5f, 4, length * 0.5f});
    Flat(root, "EdgeR", MeshFactory::Plane(8.0f, length), rim, {width * 0.5f, 4, length * 0.5f});
    // The arrow head is added beyond the strip's length. For a width of 90 its base is 180 wide
    // and its tip lies 108 further on, so a strip of 1200 ends at 1308.
    MeshRenderer* head =
        Flat(root, "Head", MeshFactory::Extrude({{-width, 0}, {width, 0}, {0, width * 1.2f}}, 0.0f), rim,
             {0, 4, length});
    (void)head;
}

// Gives the root its striking component with the radius of the blow and the template spawned on
// impact.
CollisionEffect* Strikes(GameObject& root, float radius, const char* impact) {
    auto* effect = root.AddComponent<CollisionEffect>();
    effect->radius = radius;
    effect->DestroyTimeDelay = 2.0f;
    // The name is looked up when the builder runs. A template that is not registered by then is
    // skipped without an error, and the object would strike with no impact look.
    if (const Template* t = Templates::Find(impact)) effect->EffectsOnCollision = {*t};
    return effect;
}

// Skill 1: a meteor falls onto the point.
void Meteor(GameObject& root) {
    // The rock is one particle, not a moving object. Falling from 700 at 1000 units a second it
    // reaches the root's level after 0.7 seconds, well inside its 1.5 second life. A greater
    // height or a lower speed must keep height / speed below the lifetime, or the rock vanishes in
    // the air.
    Emitter rock{"Meteor", Color(1.0f, 0.55f, 0.15f, 1.0f), 1};
    rock.speed = 1000.0f;
    rock.lifetime = 1.5f;
    rock.size = 90.0f;
    rock.angle = 0.0f;
    rock.at = {0, kMeteorHeight, 0};
    rock.euler = {180, 0, 0};  // straight down
    rock.collides = true;
    Add(root, rock);
    // The tail starts 60 units above the rock and is slower, so it stays behind. It covers 900 *
    // 0.7 = 630 of its 760 units and fades out above the ground; it does not take part in
    // collisions.
    Emitter tail{"Tail", Color(1.0f, 0.8f, 0.3f, 0.8f), 12};
    tail.speed = 900.0f;
    tail.lifetime = 0.7f;
    tail.size = 45.0f;
    tail.endSize = 0.3f;
    tail.angle = 6.0f;
    tail.at = {0, kMeteorHeight + 60.0f, 0};
    tail.euler = {180, 0, 0};
    Add(root, tail);
    Strikes(root, kStrikeRadius, "BossImpact1");
}

// Flight, look, feelers and strike are separate parts on one root. Feelers and Trail are its
// children and so travel with it.
void Blast(GameObject& root) {
    root.AddComponent<FlyingProjectile>()->flyingSpeed = kBlastSpeed;
    Ball(root, 32.0f, Color(0.75f, 0.95f, 1.0f), Color(0.2f, 0.6f, 1.0f, 0.45f));
    Trail(root, Color(0.4f, 0.8f, 1.0f, 0.8f), 40.0f);
    Feelers(root);
    Strikes(root, kBlastRadius, "BossImpact2");
}

void Fireball(GameObject& root) {
    root.AddComponent<FlyingProjectile>()->flyingSpeed = kFireballSpeed;
    Ball(root, 24.0f, Color(1.0f, 0.85f, 0.4f), Color(1.0f, 0.35f, 0.05f, 0.5f));
    Trail(root, Color(1.0f, 0.45f, 0.1f, 0.85f), 34.0f);
    Feelers(root);
    Strikes(root, kFireballRadius, "BossImpact3");
}

// Three stacked rings, each higher, wider and faster than the one below, form the funnel: the
// radii are 55, 80 and 105 at heights -90, -45 and 0. No strike or flight component is added here,
// so the object is only the look.
void Whirlwind(GameObject& root) {
    for (int k = 0; k < 3; ++k) {
        Emitter wind{"Wind", Color(0.85f, 0.9f, 0.55f, 0.45f)};
        wind.loop = true;
        wind.rate = 28.0f;
        wind.speed = 140.0f + 50.0f * static_cast<float>(k);
        wind.lifetime = 0.55f;
        wind.size = 26.0f;
        wind.endSize = 1.8f;
        wind.angle = 30.0f + 12.0f * static_cast<float>(k);
        wind.radius = 55.0f + 25.0f * static_cast<float>(k);
        wind.at = {0, -90.0f + 45.0f * static_cast<float>(k), 0};
        Add(root, wind);
    }
    Emitter sparks{"Sparks", Color(1.0f, 1.0f, 0.6f, 1.0f)};
    sparks.loop = true;
    sparks.rate = 30.0f;
    sparks.speed = 420.0f;
    sparks.lifetime = 0.2f;
    sparks.size = 10.0f;
    sparks.angle = 90.0f;
    sparks.radius = 60.0f;
    Add(root, sparks);
}

// A still glow that doubles in size, and sparks thrown along the root's forward axis for up to 500
// * 0.3 = 150 units. The facing of the root therefore decides where the sparks go.
void Flash(GameObject& root, Color color, float size) {
    Emitter flash{"Flash", color, 1};
    flash.speed = 0.0f;
    flash.lifetime = 0.25f;
    flash.size = size;
    flash.endSize = 2.0f;
    Add(root, flash);
    Emitter sparks{"Sparks", color, 20};
    sparks.speed = 500.0f;
    sparks.lifetime = 0.3f;
    sparks.size = 12.0f;
    sparks.angle = 60.0f;
    sparks.euler = {90, 0, 0};
    Add(root, sparks);
}

// Skill 5's activation faces backwards: dust thrown behind the charge.
void ChargeDust(GameObject& root) {
    Emitter dust{"Dust", Color(0.8f, 0.75f, 0.7f, 0.75f), 40};
    dust.speed = 450.0f;
    dust.lifetime = 0.6f;
    dust.size = 55.0f;
    dust.endSize = 2.2f;
    dust.angle = 35.0f;
    dust.euler = {90, 0, 0};
    dust.at = {0, -60, 0};
    Add(root, dust);
    Flash(root, Color(0.7f, 0.95f, 1.0f, 0.9f), 220.0f);
}

const Color kDanger(1.0f, 0.12f, 0.08f, 0.32f);
const Color kDangerRim(1.0f, 0.25f, 0.15f, 0.9f);
}  // namespace

void Register() {
    // One name stands for the whole set: if "BossSkill1" exists, nothing else is registered. It
    // must therefore not be registered anywhere else beforehand.
    if (Templates::Find("BossSkill1")) return;
    // Impacts first: the striking objects link them.
    Templates::Register("BossImpact1", [](GameObject& root) {
        Burst(root, Color(1.0f, 0.5f, 0.1f, 0.95f), Color(1.0f, 0.9f, 0.5f, 0.9f), kStrikeRadius);
    });
    Templates::Register("BossImpact2", [](GameObject& root) {
        Burst(root, Color(0.35f, 0.75f, 1.0f, 0.95f), Color(0.8f, 0.95f, 1.0f, 0.9f), kBlastRadius);
    });
    Templates::Register("BossImpact3", [](GameObject& root) {
        Burst(root, Color(1.0f, 0.35f, 0.05f, 0.95f), Color(1.0f, 0.75f, 0.3f, 0.9f), kFireballRadius);
    });
    Templates::Register("BossSkill1", Meteor);
    Templates::Register("BossSkill2", Blast);
    Templates::Register("BossSkill3", Fireball);
    Templates::Register("BossSkill4", Whirlwind);
    // Skill 5 strikes with the boss's own body; its object is never spawned.
    Templates::Register("BossSkill5", [](GameObject&) {});
    Templates::Register("BossSkill1Trigger",
                        [](GameObject& root) { Flash(root, Color(1.0f, 0.6f, 0.2f, 0.9f), 200.0f); });
    Templates::Register("BossSkill2Trigger",
                        [](GameObject& root) { Flash(root, Color(0.5f, 0.85f, 1.0f, 0.9f), 200.0f); });
    Templates::Register("BossSkill3Trigger",
                        [](GameObject& root) { Flash(root, Color(1.0f, 0.55f, 0.15f, 0.9f), 240.0f); });
    Templates::Register("BossSkill4Trigger",
                        [](GameObject& root) { Flash(root, Color(1.0f, 1.0f, 0.5f, 0.9f), 260.0f); });
    Templates::Register("BossSkill5Trigger", ChargeDust);
    // Warnings: red on the ground, each in the shape of what comes.
    Templates::Register("BossDangerZone1",
                        [](GameObject& root) { Disc(root, kStrikeRadius, kDanger, kDangerRim); });
    Templates::Register("BossDangerZone2",
                        [](GameObject& root) { Strip(root, 1200.0f, 90.0f, kDanger, kDangerRim); });
    Templates::Register("BossDangerZone3",
                        [](GameObject& root) { Strip(root, 1000.0f, 70.0f, kDanger, kDangerRim); });
    Templates::Register("BossDangerZone4", [](GameObject& root) {
        // Sets the root's own position, one unit above its parent's origin. The disc reaches 30
        // units past the tornado's contact radius, so its edge is outside the area that hurts.
        root.transform()->SetLocalPosition({0, 1, 0});
        Disc(root, BossCombatManager::kTornadoContactRadius + 30.0f, kDanger, kDangerRim);
    });
    Templates::Register("BossDangerZone5",
                        [](GameObject& root) { Strip(root, 560.0f, 140.0f, kDanger, kDangerRim); });
}

}  // namespace BossSkillTemplates

namespace {
// Constructed during static initialisation. It only stores the step; the templates are registered
// when the scene builders run the lambda.
const SceneBuilders::Registration bossSkillsStep{
    {"boss-skills", SceneStep::Effects, [](GameSceneParts&) { BossSkillTemplates::Register(); }}};
}  // namespace
