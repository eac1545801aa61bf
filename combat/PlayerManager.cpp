/*
 * Moves the hero's root each frame and turns gained experience into levels, stats and display
 * texts. An active navigation agent takes precedence over the stick. UpdateExperience adds the
 * points and hands over to HandleLevelUp, which reloads the level record once per level gained;
 * each reload recomputes the stats and refreshes the texts. GetLevelPlayer has to fill the
 * attribute record before GetStatsPlayer reads it. The saved level and hand are clamped into their
 * tables before they are used to look up a row.
 */
#include "combat/PlayerManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "combat/CharacterCombatManager.h"
#include "combat/PlayerAnimatorManager.h"
#include "combat/PlayerCombatManager.h"
#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerStats.h"
#include "combat/skins/PlayerSkinManager.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/effects/EffectManager.h"

namespace {

// The experience cheat gives the hero half of what its next level needs.
void GrantCheatExp(GameManager& gm, Vector3 startPos, Transform* parent) {
    if (PlayerManager* hero = gm.player)
        hero->UpdateExperience(hero->playerLevel.expRequired / 2.0, startPos, false, parent, 5);
}

GameObject* HeroObject(const GameManager& gm) {
    return gm.player ? gm.player->gameObject() : nullptr;
}

// Both registrations happen during static initialisation, before there is a hero, so the handlers
// look the hero up through the manager at call time.
const Hook<void(GameManager&, Vector3, Transform*)>::Registration cheatExp(GameManager::OnCheatExp(),
                                                                           &GrantCheatExp);
const Query<GameObject*(const GameManager&)>::Registration heroObject(GameManager::PlayerObject(),
                                                                      &HeroObject);

// Gives 0 without a DataController; callers that need a top index bound rows - 1 from below with
// 0.
int LevelRows() {
    return DataController::i ? static_cast<int>(DataController::i->dataLevel.Level.size()) : 0;
}

// ratio x 100 rounded to 2 decimals (ties to even), in the shortest plain decimal: "37.5%", "33.33%".
std::string PercentText(float ratio) {
    const double percent = static_cast<double>(ratio * 100.0f);
    // A ratio of 1/3 gives 33.3333, then 3333.33, rounded to 3333 and divided back to 33.33.
    const double rounded = std::nearbyint(percent * 100.0) / 100.0;
    char buffer[64];
    // The comparison with 0.0 also catches negative zero, which would print as "-0%". to_chars
    // writes no terminator, so the string is cut at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0.0 ? 0.0 : rounded);
    return std::string(buffer, result.ptr) + "%";
}

}  // namespace

void PlayerManager::Awake() {
    CharacterManager::Awake();
    // Links that are already set stay; just the empty ones are looked up.
    if (!playerAnimatorManager) playerAnimatorManager = GetComponent<PlayerAnimatorManager>();
    if (!playerLocomotionManager) playerLocomotionManager = GetComponent<PlayerLocomotionManager>();
    if (!playerStats) playerStats = GetComponent<PlayerStats>();
    if (!playerCombatManager) playerCombatManager = GetComponent<PlayerCombatManager>();
    if (!playerSkin) playerSkin = GetComponentInChildren<PlayerSkinManager>(true);
    canRotate = true;
    canMove = true;
}

void PlayerManager::Update() {
    if (agent && agent->isActiveAndEnabled()) {
        // The agent walks its own child object; the root takes its pose and the child returns to the
        // root's origin, so the two never drift apart.
        Transform* walker = agent->transform();
        // Both values are read before the root moves, because moving the parent carries the walker
        // along and changes its world pose.
        const Vector3 position = walker->position();
        const Quaternion rotation = walker->rotation();
        transform()->SetPositionAndRotation(position, rotation);
        walker->SetLocalPosition(Vector3::zero());
        walker->SetLocalRotation(Quaternion::identity());
        return;
    }
    const bool dead = characterCombatManager && characterCombatManager->isDead;
    const bool stunned = characterCombatManager && characterCombatManager->stunned;
    if (dead && stunned) return;
    if (playerLocomotionManager) playerLocomotionManager->HandlePlayerMovement();
}

void PlayerManager::LoadData() {
    GetLevelPlayer();
}

int PlayerManager::CheckedLevelCurrent() const {
    const int saved = levelCurrent.Get();
    // With ten rows the top index is 9: a saved 12 becomes 9 and a saved -1 becomes 0. An empty
    // table gives a top of 0, so index 0 passes.
    const int top = std::max(LevelRows() - 1, 0);
    if (saved >= 0 && saved <= top) return saved;
    const int fixed = std::clamp(saved, 0, top);
    Log::Error("[stats] saved \"{}\" is {}, outside the level table 0..{}; using {}", levelCurrent.Key(),
               saved, top, fixed);
    // The correction is in the returned value; the saved number itself is not rewritten here.
    return fixed;
}

void PlayerManager::GetLevelPlayer() {
    // Leaves the level record, the stats and the display as they were.
    if (!DataController::i) {
        Log::Warning("[stats] the hero's level is not loaded: the world has no DataController");
        return;
    }
    const int level = CheckedLevelCurrent();
    playerLevel = DataController::i->CheckLevel(level);
    if (playerSkin) playerSkin->CheckInfoHand(level);
    // Must come before GetStatsPlayer, which computes from this record.
    if (playerStats) playerStats->attribute = PlayerStats::SavedAttribute();
    GetStatsPlayer();
}

void PlayerManager::GetStatsPlayer() {
    if (playerStats && DataController::i) {
        if (playerSkin && !playerSkin->HasBody()) playerSkin->GetDataSkin();
        // The controller copies the hand table from the loaded tables.
        const auto& hands = DataController::Tables().infoHands;
        const PrefInt savedHand(SavedKeys::PlayerIdHands, 0);
        int hand = savedHand.Get();
        // The index is bounded before CheckAttribue uses it: with four hands a saved 7 becomes 3,
        // and an empty table gives 0.
        const int top = std::max(static_cast<int>(hands.size()) - 1, 0);
        if (hand < 0 || hand > top) {
            const int fixed = std::clamp(hand, 0, top);
            Log::Error("[stats] saved \"{}\" is {}, outside the hand table 0..{}; using {}", savedHand.Key(),
                       hand, top, fixed);
            hand = fixed;
        }
        playerStats->baseStats = DataController::i->CheckAttribue(playerStats->attribute, hand);
        playerStats->CheckStats("the lesson and hand tables");
        // The bonus is a share of hpBase, so a base of 500 and an answer of 0.1 add 50. baseStats
        // was assigned afresh just above, so repeated calls do not pile the bonus up.
        const double bonus = PetHpBonus()(*this);
        if (bonus != 0.0) playerStats->BuffHP(playerStats->baseStats.hpBase * bonus);
        UpdateToUI();
    }
    // Outside the block above, so the switch also takes effect when there were no tables to
    // compute from.
    if (playerStats && playerStats->testStats.noDamage) playerStats->baseStats.damageTotal = 0;
}

Query<double(const PlayerManager&)>& PlayerManager::PetHpBonus() {
    // Built on first use, so a responder registering during static initialisation finds it ready
    // whatever the order of the source files. The 0.0 is the answer when nobody has registered.
    static Query<double(const PlayerManager&)> query(0.0);
    return query;
}

bool PlayerManager::IsMaxLevel() const {
    // With ten rows index 9 is the top, as 9 + 1 >= 10. An empty table makes index 0 the top as
    // well, which keeps HandleLevelUp from looping without end.
    return levelCurrent.Get() + 1 >= LevelRows();
}

void PlayerManager::UpdateExperience(double num, std::optional<Vector3> startPos, bool isOnWorld,
                                     Transform* parent, int totalIcon) {
    if (num > 0 && totalIcon >= 1)
        EffectManager::i()->FlyingIcon(num, startPos, isOnWorld, parent, "Exp", totalIcon);
    playerLevel.expCurrent += num;
    // At the top level surplus experience is dropped, so the bar stops at 100%.
    if (IsMaxLevel() && playerLevel.expCurrent > playerLevel.expRequired)
        playerLevel.expCurrent = playerLevel.expRequired;
    HandleLevelUp();
    // Needed even after HandleLevelUp, which refreshes the display just when a level was gained.
    UpdateUiLevel();
}

void PlayerManager::HandleLevelUp() {
    // Each pass lowers the experience by a whole requirement and raises the level; the top level stops it.
    while (playerLevel.expCurrent >= playerLevel.expRequired && !IsMaxLevel()) {
        // Subtracted before GetLevelPlayer, which replaces the record and with it the requirement
        // just met. With 130 points against 100, 30 carry over.
        playerLevel.expCurrent -= playerLevel.expRequired;
        levelCurrent = std::clamp(levelCurrent.Get() + 1, 0, std::max(LevelRows() - 1, 0));
        // Reloads inside the loop because the next comparison needs the new level's requirement.
        // The stats, hand and texts are refreshed along the way.
        GetLevelPlayer();
    }
    // The loop can stop by reaching the top with more points than the last requirement; this cuts
    // them to a full bar.
    if (IsMaxLevel() && playerLevel.expCurrent > playerLevel.expRequired)
        playerLevel.expCurrent = playerLevel.expRequired;
}

void PlayerManager::UpdateToUI() {
    UpdateUiLevel();
    // The level display above does not depend on the stats, so it is refreshed even without them.
    if (!playerStats) return;
    const BaseStats& stats = playerStats->baseStats;
    if (txtAttack) txtAttack->text = kAttackLabel + Util::Convert(stats.damageTotal);
    if (txtMagicDamage) txtMagicDamage->text = kMagicLabel + Util::Convert(stats.magicDamageTotal);
    if (txtHp) txtHp->text = kHpLabel + Util::Convert(stats.hpMax);
    playerStats->UpdateCanvasCharacter();
}

void PlayerManager::UpdateUiLevel() {
    // The fill and the text share one ratio: 30 of 80 points give a fill of 0.375 and "37.5%".
    const float required = static_cast<float>(playerLevel.expRequired);
    // A requirement of 0 (an authored top row) counts as a full bar rather than 0 / 0.
    const float ratio = required > 0.0f ? static_cast<float>(playerLevel.expCurrent.Get()) / required : 1.0f;
    if (txtPercentLevel) txtPercentLevel->text = PercentText(ratio);
    if (fillLevel) fillLevel->SetFillAmount(ratio);
    if (textLevel) textLevel->text = std::to_string(levelCurrent.Get() + 1);
}
