/*
 * Builds the boss prefabs in code and registers them by name, one fighting and one preview
 * template per id. Get and Preview look the name up first and register a builder only when it is
 * absent, so repeated calls share one template. Both builders dress the body through AddBody. The
 * fighting one also adds physics, navigation, combat and the overhead bar, sized from the same
 * look scale.
 */
#include "content/boss/BossTemplates.h"

#include <string>

#include "combat/boss/BossAnimatorManager.h"
#include "combat/boss/BossCombatManager.h"
#include "combat/boss/BossLocomotionManager.h"
#include "combat/boss/BossManager.h"
#include "combat/boss/BossSkinManager.h"
#include "combat/boss/BossStatsManager.h"
#include "combat/skins/PartModelFactory.h"
#include "content/boss/BossLooks.h"
#include "content/characters/CharacterAnimations.h"
#include "content/characters/CharacterWorldScale.h"
#include "content/characters/FighterBuilder.h"
#include "content/characters/OverheadBar.h"
#include "content/characters/RagdollBuilder.h"
#include "core/data/DataController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "presentation/glow/Dissovling.h"

namespace BossTemplates {

namespace {
// Returns a reference, so the fallback is a static empty BodyData that outlives the call.
const BodyData& BodySet() {
    static const BodyData none;
    if (!DataController::TablesLoaded() || DataController::Tables().skin.brawnixEnemyBody.empty()) {
        Log::Error("[boss] no bots' body set to dress the bosses from; they stand bare");
        return none;
    }
    return DataController::Tables().skin.brawnixEnemyBody.front();
}

// The id is used as the row's index in levelBosses. It does not wrap as BossLooks::Of does, so an
// id past the last row gets a wrapped look but skill 1.
int SkillOf(int id) {
    if (DataController::TablesLoaded()) {
        const auto& rows = DataController::Tables().levelBosses;
        if (id >= 0 && id < static_cast<int>(rows.size())) return rows[static_cast<size_t>(id)].idSkill;
    }
    Log::Error("[boss] boss {} is not a row of bosses.json; its template casts skill 1", id);
    return 1;
}

// The skeleton at the boss's size, dressed in its look.
BossSkinManager* AddBody(GameObject& root, const BossLook& look) {
    Skeleton* skeleton = FighterBuilder::AddSkeleton(root);
    // Only the skeleton's transform is scaled, not the root. Sizes set on root components must
    // therefore be multiplied by the look's scale separately, as Build does.
    skeleton->transform()->SetLocalScale(Vector3::one() * (CharacterWorldScale::kModelScale * look.scale));
    GameObject* model = skeleton->gameObject();
    auto* skin = model->AddComponent<BossSkinManager>();
    skin->type = TypeBody::boss;
    skin->look = BossLooks::Dress(look, BodySet());
    skin->baseSkinned = PartModelFactory::BuildBase(*skeleton, BossLooks::Skin(look));
    GameObject* holder = root.world()->CreateGameObject("SkinHolder", skeleton->transform());
    holder->SetLayer(model->layer());
    skin->skinHolder = holder->transform();
    skin->dissovling = model->AddComponent<Dissovling>();
    skin->headPos = skeleton->FindBone("Head");
    skin->resourcePos = skeleton->FindBone("Chest");
    return skin;
}

void Build(GameObject& root, int id) {
    const BossLook& look = BossLooks::Of(id);
    const float s = look.scale;
    root.SetLayer(Layers::Character);
    CharacterController* controller = FighterBuilder::AddController(root);
    controller->radius = FighterBuilder::kRadius * s;
    controller->height = FighterBuilder::kHeight * s;
    // Puts the capsule's bottom exactly skinWidth above the root's origin: the half height cancels
    // out at any size.
    controller->center = Vector3(0.0f, controller->height * 0.5f + controller->skinWidth, 0.0f);
    FighterBuilder::AddAnimator(root);
    BossSkinManager* skin = AddBody(root, look);
    // Needs the body from AddBody, which puts the skeleton and the skin manager on the same
    // object.
    RagdollBuilder::Build(*skin->GetComponent<Skeleton>(), *skin);
    NavMeshAgent* agent = FighterBuilder::AddAgent(root, kSpeed);
    agent->radius = FighterBuilder::kRadius * s;
    agent->height = FighterBuilder::kHeight * s;
    // Within reach of its fists: the hit box ends 100 x size in front of it.
    agent->stoppingDistance = 80.0f * s;
    root.AddComponent<BossManager>();
    root.AddComponent<BossStatsManager>();
    auto* combat = root.AddComponent<BossCombatManager>();
    combat->idSkill = SkillOf(id);
    combat->skillTint = look.skillTint;
    combat->timeDelayPunch = 0.75f;
    // The box grows with the stopping distance: at size 1.5 the agent stops at 120 and the box
    // ends at 150. These multiply the component's defaults, so they must run once per component.
    combat->boxPosZ *= s;
    combat->boxPosY *= s;
    combat->boxX *= s;
    combat->BoxY *= s;
    combat->BoxZ *= s;
    root.AddComponent<BossLocomotionManager>();
    root.AddComponent<BossAnimatorManager>();
    OverheadBar::Build(root, true);
    // The bar hangs from the unscaled root, so its height is scaled here by hand.
    if (Transform* bar = root.transform()->Find("CharacterCanvas"))
        bar->SetLocalPosition({0.0f, OverheadBar::kHeight * s + 20.0f, 0.0f});
    // Repeats the layer for the children created since the first SetLayer, such as the body and
    // the bar.
    root.SetLayerRecursively(Layers::Character);
}

void BuildPreview(GameObject& root, int id) {
    // At the hero's size: every boss fills the panel's frame alike.
    BossLook look = BossLooks::Of(id);
    // Changes a copy, so the shared look keeps its size for the fighting template.
    look.scale = 1.0f;
    root.AddComponent<Animator>(CharacterAnimations::Controller());
    AddBody(root, look);
}

std::string NameOf(int id) {
    return "Boss" + std::to_string(id);
}
}  // namespace

// The builder captures id by value, so it does not depend on this call's argument staying alive.
const Template& Get(int id) {
    const std::string name = NameOf(id);
    if (const Template* found = Templates::Find(name)) return *found;
    return Templates::Register(name, [id](GameObject& root) { Build(root, id); });
}

std::vector<Template> All() {
    std::vector<Template> all;
    for (int id = 0; id < kCount; ++id)
        all.push_back(Get(id));
    return all;
}

// The name suffix keeps the two kinds apart in the registry: id 3 gives "Boss3" and
// "Boss3Preview".
const Template& Preview(int id) {
    const std::string name = NameOf(id) + "Preview";
    if (const Template* found = Templates::Find(name)) return *found;
    return Templates::Register(name, [id](GameObject& root) { BuildPreview(root, id); });
}

}  // namespace BossTemplates
