/*
 * Builds the hero's skill objects and their shop demonstrations, and registers each under its
 * template name. The looks are separate functions that add only particles and lines, so that the
 * fighting version can add its skill component and the shop version can reuse the same picture.
 * Reach constants from the header feed both the components and the looks. A scene step in the
 * Effects stage calls Register.
 */
#include "content/skills/SkillTemplates.h"

#include <vector>

#include "combat/skills/PrismBeamStatic.h"
#include "combat/skills/SkillExplode.h"
#include "combat/skills/Tornado.h"
#include "content/SceneBuilders.h"
#include "content/skills/SkillEmitter.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/World.h"
#include "presentation/ui/DestroyEffTimer.h"

namespace SkillTemplates {

namespace {
using Emitter = SkillEmitter;

// The hero's skill looks: at most 600 particles an emitter.
ParticleSystem* Add(GameObject& root, const Emitter& e) {
    return SkillEmitter::Add(root, e, 600);
}

void GroundSlamLook(GameObject& root) {
    // A ring of dust thrown flat along the floor, rocks up, a flash.
    Emitter dust{"Dust", Color(0.85f, 0.72f, 0.5f, 0.9f), 70};
    // Tied to the blow's radius: 320 * 2.2 = 704 units a second for 0.55 seconds carries the dust
    // about 387 units, a little past the reach.
    dust.speed = kSlamRadius * 2.2f;
    dust.lifetime = 0.55f;
    dust.size = 45.0f;
    dust.endSize = 2.2f;
    dust.angle = 88.0f;
    dust.radius = 30.0f;
    dust.at = {0, 8, 0};
    Add(root, dust);
    Emitter rocks{"Rocks", Color(0.45f, 0.36f, 0.28f, 1.0f), 28};
    rocks.speed = 650.0f;
    rocks.lifetime = 0.9f;
    rocks.size = 16.0f;
    rocks.angle = 35.0f;
    rocks.radius = 60.0f;
    // At 1.8 g a rock thrown straight up at 650 peaks near 120 units after about 0.37 seconds and
    // is back down after 0.74, before its 0.9 second life ends.
    rocks.gravity = 1.8f;
    Add(root, rocks);
    Emitter flash{"Flash", Color(1.0f, 0.95f, 0.7f, 0.9f), 1};
    flash.speed = 0.0f;
    flash.lifetime = 0.2f;
    flash.size = 260.0f;
    flash.endSize = 2.0f;
    flash.at = {0, 20, 0};
    Add(root, flash);
}

// The two second lifetime outlasts the longest particle of the look, the rocks at 0.9 seconds.
void GroundSlam(GameObject& root) {
    auto* slam = root.AddComponent<SkillExplode>();
    slam->explodeRadius = kSlamRadius;
    slam->lifeTime = 2.0f;
    GroundSlamLook(root);
}

// Builds the ray and its particles but sets no end points. The line is returned so that the caller
// can supply them: PrismBeam hands it to the beam component, ShopPrismBeam sets them itself.
LineRenderer* PrismBeamLook(GameObject& root) {
    GameObject* ray = root.world()->CreateGameObject("Ray", root.transform());
    ray->SetLayer(Layers::Effect);
    auto* line = ray->AddComponent<LineRenderer>();
    line->startColor = Color(0.55f, 0.95f, 1.0f, 0.95f);
    line->endColor = Color(0.85f, 0.45f, 1.0f, 0.6f);
    line->startWidth = kBeamWidth;
    line->endWidth = kBeamWidth * 0.6f;
    line->castShadows = false;
    // The glow at the palms and sparks along the ray.
    Emitter start{"StartGlow", Color(0.6f, 1.0f, 1.0f, 0.8f)};
    start.loop = true;
    start.rate = 30.0f;
    start.speed = 40.0f;
    start.lifetime = 0.3f;
    start.size = 70.0f;
    start.endSize = 0.3f;
    start.angle = 180.0f;
    Add(root, start);
    Emitter sparks{"Sparks", Color(0.8f, 0.7f, 1.0f, 0.9f)};
    sparks.loop = true;
    sparks.rate = 60.0f;
    sparks.speed = 900.0f;
    // Lifetime is length over speed, 700 / 900 or about 0.78 seconds, so the sparks die at the
    // ray's far end. The 900 must stay equal to the speed above.
    sparks.lifetime = kBeamLength / 900.0f;
    sparks.size = 14.0f;
    sparks.angle = 3.0f;
    sparks.euler = {90, 0, 0};  // along the ray
    Add(root, sparks);
    return line;
}

void PrismBeam(GameObject& root) {
    auto* beam = root.AddComponent<PrismBeamStatic>();
    beam->beamLength = kBeamLength;
    beam->lineWidth = kBeamWidth;
    beam->line = PrismBeamLook(root);
}

// Only the look, with no skill component, which is why the same builder serves both the hero's
// skill and the shop. The aura loops, while the burst fires once. Aura particles start 50 units
// below the root and climb 160 * 0.9 = 144 units.
void BuffStats(GameObject& root) {
    // A rising golden aura about the body and a ring of sparks at the feet.
    Emitter aura{"Aura", Color(1.0f, 0.72f, 0.2f, 0.85f)};
    aura.loop = true;
    aura.rate = 45.0f;
    aura.speed = 160.0f;
    aura.lifetime = 0.9f;
    aura.size = 26.0f;
    aura.endSize = 0.2f;
    aura.angle = 6.0f;
    aura.radius = 45.0f;
    aura.at = {0, -50, 0};
    Add(root, aura);
    Emitter burst{"Burst", Color(1.0f, 0.9f, 0.4f, 1.0f), 40};
    burst.speed = 380.0f;
    burst.lifetime = 0.5f;
    burst.size = 18.0f;
    burst.angle = 180.0f;
    Add(root, burst);
}

void TornadoLook(GameObject& root) {
    // A funnel of wind: rings rising from the floor, wider at the top, and dust at the feet.
    for (int k = 0; k < 3; ++k) {
        // Each ring starts 50 units higher and 50 wider than the last: radii 60, 110 and 160 at
        // heights 10, 60 and 110.
        Emitter wind{"Wind", Color(0.75f, 0.9f, 1.0f, 0.35f)};
        wind.loop = true;
        wind.rate = 22.0f;
        wind.speed = 150.0f + 60.0f * static_cast<float>(k);
        wind.lifetime = 0.6f;
        wind.size = 22.0f;
        wind.endSize = 1.6f;
        wind.angle = 25.0f + 10.0f * static_cast<float>(k);
        wind.radius = 60.0f + 50.0f * static_cast<float>(k);
        wind.at = {0, 10.0f + 50.0f * static_cast<float>(k), 0};
        Add(root, wind);
    }
    Emitter dust{"Dust", Color(0.8f, 0.75f, 0.65f, 0.6f)};
    dust.loop = true;
    dust.rate = 15.0f;
    dust.speed = 250.0f;
    dust.lifetime = 0.5f;
    dust.size = 24.0f;
    dust.endSize = 1.8f;
    dust.angle = 85.0f;
    // Dust starts at half the reach, 115, and flies nearly flat for 250 * 0.5 = 125 units, which
    // ends it close to the tornado's radius of 230.
    dust.radius = kTornadoRadius * 0.5f;
    Add(root, dust);
}

void TornadoObject(GameObject& root) {
    auto* tornado = root.AddComponent<Tornado>();
    tornado->spinRadius = kTornadoRadius;
    TornadoLook(root);
}

// The shop's demonstrations: the same looks without the blows, gone after a while.
void ShopGroundSlam(GameObject& root) {
    GroundSlamLook(root);
    root.AddComponent<DestroyEffTimer>()->lifeTime = 2.0f;
}

void ShopPrismBeam(GameObject& root) {
    LineRenderer* line = PrismBeamLook(root);
    // Straight ahead of the double, in its own space (the effect is parented to it).
    line->useWorldSpace = false;
    // Two fixed points are enough because no beam component updates this line.
    line->SetPositions({Vector3(0, 0, 0), Vector3(0, 0, kShopBeamLength)});
}
}  // namespace

void Register() {
    // The first name stands for all eight, so it must be registered together with the rest and not
    // on its own.
    if (Templates::Find("SkillGroundSlam")) return;
    Templates::Register("SkillGroundSlam", GroundSlam);
    Templates::Register("SkillPrismBeam", PrismBeam);
    Templates::Register("SkillBuffStats", BuffStats);
    Templates::Register("SkillTornado", TornadoObject);
    Templates::Register("ShopSkillGroundSlam", ShopGroundSlam);
    Templates::Register("ShopSkillPrismBeam", ShopPrismBeam);
    Templates::Register("ShopSkillBuffStats", BuffStats);
    Templates::Register("ShopSkillTornado", TornadoLook);
}

}  // namespace SkillTemplates

namespace {
const SceneBuilders::Registration skillsStep{
    {"skills", SceneStep::Effects, [](GameSceneParts&) { SkillTemplates::Register(); }}};
}  // namespace
