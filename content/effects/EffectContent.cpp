/*
 * Describes the game's effects as data and turns them into templates. Each preset function fills a
 * Burst, Effect wraps one or more of them in a builder that makes the emitters when the template
 * is instantiated, and Register stores the resulting template addresses in the one shared Library.
 * Configure reads that library to fill an EffectManager, calling Register first so that it never
 * finds it empty. A manager gets there either through the scene step and Build or through the
 * configure hook that Register installs.
 */
#include "content/effects/EffectContent.h"

#include "content/SceneBuilders.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/effects/EffectManager.h"
#include "presentation/effects/FlyingStuff.h"
#include "presentation/effects/MoneyBurst.h"
#include "presentation/ui/DestroyEffTimer.h"

namespace EffectContent {

namespace {
// World units are centimetres: a grown hero is about 180 tall.
struct Burst {
    Color color;
    int count = 12;
    float speed = 300.0f;
    float lifetime = 0.5f;
    float size = 12.0f;
    float angle = 60.0f;
    float radius = 0.0f;
    float gravity = 0.0f;  // in g, the world's 981 units/s^2 each
    float endSize = 1.0f;
    float rate = 0.0f;  // a steady stream over `duration` besides the burst
    float duration = 0.3f;
    Vector3 offset{0, 0, 0};
    Vector3 euler{0, 0, 0};  // the emitter's own turn; particles leave about its up axis
};

void AddEmitter(GameObject& root, const char* name, const Burst& b) {
    GameObject* go = root.world()->CreateGameObject(name, root.transform());
    go->transform()->SetLocalPosition(b.offset);
    go->transform()->SetLocalEulerAngles(b.euler);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->duration = b.duration;
    ps->loop = false;
    ps->startColor = b.color;
    ps->startSpeed = b.speed;
    ps->startLifetime = b.lifetime;
    ps->startSize = b.size;
    ps->shapeAngle = b.angle;
    ps->shapeRadius = b.radius;
    // Turns g into the particle system's scale: Drops' 1.0 becomes 100 and Stars' 0.3 becomes 30.
    ps->gravityModifier = b.gravity * 100.0f;
    ps->endSizeMultiplier = b.endSize;
    ps->rateOverTime = b.rate;
    // The whole burst leaves at time zero; a count of zero gives an empty list, leaving only the
    // stream from rate.
    ps->bursts = b.count > 0 ? std::vector<ParticleBurst>{{0.0f, b.count}} : std::vector<ParticleBurst>{};
}

// A self-removing effect of one or more emitters.
const Template& Effect(const char* name, float life, std::vector<std::pair<const char*, Burst>> emitters) {
    // Life and emitters are captured by value because the builder runs later, when Effect's
    // arguments are gone.
    return Templates::Register(name, [life, emitters](GameObject& root) {
        for (auto& [emitterName, burst] : emitters)
            AddEmitter(root, emitterName, burst);
        // The life must outlast the slowest particle: Rise emits for 0.6 seconds and its particles
        // live 0.9, so the last is gone by 1.5, inside the 2.0 its effects are given.
        root.AddComponent<DestroyEffTimer>()->lifeTime = life;
    });
}

Burst Sparks() {
    Burst b;
    b.color = Color(1.0f, 0.93f, 0.55f, 1);
    b.count = 14;
    b.speed = 420;
    b.lifetime = 0.3f;
    b.size = 10;
    b.angle = 85;
    b.endSize = 0.3f;
    return b;
}

// A single still particle that swells from 55 to 55 * 1.8 = 99 units while it lives.
Burst Flash() {
    Burst b;
    b.color = Color(1, 1, 1, 0.9f);
    b.count = 1;
    b.speed = 0;
    b.lifetime = 0.15f;
    b.size = 55;
    b.endSize = 1.8f;
    return b;
}

Burst Drops() {
    Burst b;
    b.color = Color(0.55f, 0.8f, 1.0f, 0.9f);
    b.count = 7;
    b.speed = 170;
    b.lifetime = 0.6f;
    b.size = 7;
    b.angle = 40;
    b.radius = 12;
    b.gravity = 1.0f;
    return b;
}

// Dust kicked up off the floor where a dash starts: wide, low and slow to settle.
Burst Dust() {
    Burst b;
    b.color = Color(0.92f, 0.9f, 0.85f, 0.75f);
    b.count = 16;
    b.speed = 220;
    b.lifetime = 0.45f;
    b.size = 24;
    b.angle = 80;
    b.radius = 25;
    b.endSize = 2.2f;
    b.offset = {0, 8, 0};
    return b;
}

// A ring of colour rising about the hero when a stat goes up.
Burst Rise(Color c) {
    Burst b;
    b.color = c;
    b.count = 18;
    b.speed = 160;
    b.lifetime = 0.9f;
    b.size = 14;
    b.angle = 8;
    b.radius = 45;
    b.endSize = 0.2f;
    // Adds about 30 * 0.6 = 18 particles to the 18 of the burst, 36 in all.
    b.rate = 30;
    b.duration = 0.6f;
    return b;
}

Burst Stars(Color c, int count, float speed, float size) {
    Burst b;
    b.color = c;
    b.count = count;
    b.speed = speed;
    b.lifetime = 0.8f;
    b.size = size;
    b.angle = 180;
    b.endSize = 0.1f;
    b.gravity = 0.3f;
    return b;
}

// The pointers are null until Register runs, and hit doubles as the mark that it has.
struct Registered {
    const Template* hit = nullptr;
    const Template* hitFlash = nullptr;
    const Template* sweat = nullptr;
    const Template* dash = nullptr;
    const Template* upAttack = nullptr;
    const Template* upMagic = nullptr;
    const Template* upHealth = nullptr;
    const Template* armUp = nullptr;
    const Template* icon = nullptr;
    const Template* damage = nullptr;
    const Template* blast = nullptr;
};

// A static inside the function is made on the first call, so the library is ready whatever order
// the program's globals are set up in.
Registered& Library() {
    static Registered r;
    return r;
}

void BuildFlyingStuff(GameObject& root) {
    RectTransform* rt = EnsureRectTransform(&root);
    rt->SetSizeDelta({100, 100});
    auto* group = root.AddComponent<CanvasGroup>();
    // Neither the group nor the icon takes taps, so a reward flying over a button does not block
    // it.
    group->blocksRaycasts = false;
    group->interactable = false;
    Image* icon = UIFactory::CreateImage("Icon", rt, "IconMoney", Color::white(), {80, 80});
    icon->raycastTarget = false;
    Text* value = UIFactory::CreateText("Value", rt, "", 40.0f, {240, 60});
    value->GetComponent<RectTransform>()->SetAnchoredPosition({0, -62});
    value->bold = true;
    value->outline = true;
    auto* stuff = root.AddComponent<FlyingStuff>();
    stuff->canvasGroup = group;
    stuff->icon = icon;
    stuff->value = value;
}

void BuildDamageText(GameObject& root) {
    GameObject* child = root.world()->CreateGameObject("Text", root.transform());
    auto* text = child->AddComponent<WorldText>();
    text->fontSize = 36.0f;
    text->color = Color(1.0f, 0.25f, 0.2f, 1);
    text->outline = true;
}

// The ten bills start on the same spot, and MoneyBurst is handed no pointers to them, so check
// that component before changing their names, number or nesting.
void BuildMoneyBlast(GameObject& root) {
    RectTransform* rt = EnsureRectTransform(&root);
    rt->SetSizeDelta({10, 10});
    auto* group = root.AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    for (int k = 0; k < 10; ++k) {
        Image* bill = UIFactory::CreateImage("Money", rt, "IconMoney", Color::white(), {70, 70});
        bill->raycastTarget = false;
    }
    root.AddComponent<MoneyBurst>();
}
}  // namespace

void Register() {
    Registered& r = Library();
    if (r.hit) return;
    r.hit = &Effect("Eff_Hit", 1.0f, {{"Sparks", Sparks()}});
    r.hitFlash = &Effect("Eff_HitFlash", 0.5f, {{"Flash", Flash()}});
    r.sweat = &Effect("Eff_Sweat", 1.5f, {{"Drops", Drops()}});
    r.dash = &Effect("Eff_Dash", 1.0f, {{"Dust", Dust()}});
    Burst attack = Rise(Color(1.0f, 0.35f, 0.25f, 1));
    r.upAttack = &Effect("Eff_UpgradeAttack", 2.0f, {{"Rise", attack}});
    Burst magic = Rise(Color(0.6f, 0.45f, 1.0f, 1));
    r.upMagic = &Effect("Eff_UpgradeMagic", 2.0f, {{"Rise", magic}});
    Burst health = Rise(Color(0.35f, 1.0f, 0.45f, 1));
    r.upHealth = &Effect("Eff_UpgradeHealth", 2.0f, {{"Rise", health}});
    Color gold(1.0f, 0.82f, 0.25f, 1);
    Burst glow = Rise(gold);
    // Tighter than the stat rings (25 against 45) and lifted to 90, half the height of a 180 tall
    // hero.
    glow.radius = 25;
    glow.offset = {0, 90, 0};
    r.armUp = &Effect("Eff_ArmUp", 2.0f, {{"Stars", Stars(gold, 24, 350, 14)}, {"Glow", glow}});
    r.icon = &Templates::Register("FlyingStuff", BuildFlyingStuff);
    r.damage = &Templates::Register("DameText", BuildDamageText);
    r.blast = &Templates::Register("MoneyBlast", BuildMoneyBlast);
    // Installed last, when the pointers Configure will read are set.
    EffectManager::configure = Configure;
}

void Configure(EffectManager& m) {
    Register();
    const Registered& r = Library();
    // Hit has two templates, which lets its flash object go after 0.5 seconds while the sparks
    // keep theirs for 1.0.
    m.effectList = {
        {"Hit", {*r.hit, *r.hitFlash}},
        {"Sweat", {*r.sweat}},
        {"Dash", {*r.dash}},
        {"UpgradeAttack", {*r.upAttack}},
        {"UpgradeMagic", {*r.upMagic}},
        {"UpgradeHealth", {*r.upHealth}},
        {"ArmUp", {*r.armUp}},
    };
    m.dameText = *r.damage;
    m.moneyBlast = *r.blast;
    m.flyingStuff = *r.icon;
    // The head-up counters: each anchor is the counter's icon, and the counter itself pulses.
    m.anchorPaths = {"MainCanvas/HUD/Money/Icon", "MainCanvas/HUD/Exp/Icon", "MainCanvas/HUD/Gems/Icon",
                     "MainCanvas/HUD/Shards/Icon"};
    // Same order as the anchor paths above: money, exp, gems, shards. A new currency needs an
    // entry at the same index in both lists.
    m.ic_flyingStuff = {SpriteLibrary::Get("IconMoney"), SpriteLibrary::Get("IconExp"),
                        SpriteLibrary::Get("IconGem"), SpriteLibrary::Get("IconShard")};
}

EffectManager* Build(World& world) {
    GameObject* go = world.CreateGameObject("EffectManager");
    auto* manager = go->AddComponent<EffectManager>();
    // Called directly, so the scene's manager is filled even if Register was not called at boot.
    Configure(*manager);
    return manager;
}

}  // namespace EffectContent

namespace {
const SceneBuilders::Registration effectsStep{
    {"effects", SceneStep::Effects, [](GameSceneParts& parts) { EffectContent::Build(parts.world); }}};
}  // namespace
