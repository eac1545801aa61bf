/*
 * Makes the arena bot available as a template that is registered by name and put together by
 * Build. Build puts the shared fighter parts on the root first, then the bot's own components, and
 * last the bar, the name tag and the attack ring. The flags go into the sprite library beforehand,
 * since the name tags look them up there.
 */
#include "content/characters/BotTemplate.h"

#include "combat/enemy/EnemyAnimatorController.h"
#include "combat/enemy/EnemyCombatManager.h"
#include "combat/enemy/EnemyLocomotionManager.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/enemy/EnemySkinManager.h"
#include "combat/enemy/EnemyStats.h"
#include "combat/enemy/InfoBG.h"
#include "content/UiBuild.h"
#include "content/characters/FighterBuilder.h"
#include "content/characters/OverheadBar.h"
#include "content/leaderboard/LeaderboardSprites.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace BotTemplate {

namespace {
constexpr const char* kName = "Bot";
constexpr Vector2 kFlagSize{90, 60};  // the flags' native size

// The name tags pick their flags from the sprite library by country code: the rankings' flags.
void RegisterFlags() {
    // Empty entries are skipped and a name already in the library is left alone, so running this
    // for several bots adds nothing twice.
    for (const SpritePtr& flag : LeaderboardSprites::Flags())
        if (flag && !SpriteLibrary::Has(flag->name)) SpriteLibrary::Register(*flag);
}

void BuildNameTag(GameObject& root) {
    GameObject* go = root.world()->CreateGameObject("InfoBG", root.transform());
    go->transform()->SetLocalPosition({0.0f, kTagHeight, 0.0f});
    // At 0.6 the 380 by 60 tag takes up 228 by 36 units of the root's space.
    go->transform()->SetLocalScale(Vector3::one() * 0.6f);
    RectTransform* rt = EnsureRectTransform(go);
    rt->SetSizeDelta({380.0f, 60.0f});
    go->AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    auto* tag = go->AddComponent<InfoBG>();
    // The name is what a player reads in a crowd: a large name, a small flag before it.
    Image* flag = UIFactory::CreateImage("Flag", rt, "White", Color::white(), kFlagSize);
    RectOf(flag)->SetAnchoredPosition({-150.0f, 0.0f});
    flag->raycastTarget = false;
    tag->flag = flag;
    // With centred pivots the flag covers -195 to -105 and this label -105 to 195, so they meet
    // without overlapping.
    Text* label = UIFactory::CreateText("PlayerName", rt, "", 48.0f, {300.0f, 60.0f});
    RectOf(label)->SetAnchoredPosition({45.0f, 0.0f});
    label->alignment = TextAnchor::MiddleLeft;
    label->color = Color::white();
    label->bold = true;
    label->outline = true;
    label->raycastTarget = false;
    tag->playerName = label;
}

void Build(GameObject& root) {
    RegisterFlags();
    root.SetLayer(Layers::Character);
    FighterBuilder::AddController(root);
    FighterBuilder::AddAnimator(root);
    FighterBuilder::AddBody<EnemySkinManager>(root, TypeBody::brawnixEnemy, 0);
    NavMeshAgent* agent = FighterBuilder::AddAgent(root, kSpeed);
    agent->stoppingDistance = kReach;
    auto* bot = root.AddComponent<EnemyManager>();
    // What its killer gains in the battle royale.
    bot->info.percentBonusHPOnKill = 0.1;
    bot->info.percentBonusAttackOnKill = 0.1;
    root.AddComponent<EnemyStats>();
    auto* combat = root.AddComponent<EnemyCombatManager>();
    combat->timeDelayPunch = 0.6f;
    root.AddComponent<EnemyLocomotionManager>();
    root.AddComponent<EnemyAnimatorController>();
    OverheadBar::Build(root);
    BuildNameTag(root);
    FighterBuilder::AddAttackRing(root);
    // Runs after the children exist: the layer set at the top is for the root alone, and the bar,
    // tag and ring are added later.
    root.SetLayerRecursively(Layers::Character);
}
}  // namespace

// The first call registers Build under kName; later calls find that entry, so callers share one
// template.
const Template& Get() {
    if (const Template* found = Templates::Find(kName)) return *found;
    return Templates::Register(kName, Build);
}

InfoBG* NameTag(const EnemyManager& bot) {
    return bot.GetComponentInChildren<InfoBG>(true);
}

}  // namespace BotTemplate
