/*
 * Gives a sparring fighter its outfit and stats, moves it with its agent and brings it back after
 * a death. Awake records the pose it returns to, and LoadData looks up its lesson levels in the
 * shared tables. Update first takes over the agent's movement and then runs the revival clock.
 */
#include "content/spar/SparringPartner.h"

#include <algorithm>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/skins/CharacterSkinManager.h"
#include "core/data/DataController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace {
// Levels are row indices. With 10 rows the range is 0..9, so 12 is logged and becomes 9, and -1
// becomes 0. An empty table still gives a top of 0.
int Clamped(const char* kind, int level, size_t rows) {
    const int top = std::max(static_cast<int>(rows) - 1, 0);
    if (level >= 0 && level <= top) return level;
    const int fixed = std::clamp(level, 0, top);
    Log::Error("[combat] sparring partner: {} level {} is outside the lesson table 0..{}; using {}", kind,
               level, top, fixed);
    return fixed;
}
}  // namespace

// Overwrites whatever post held before, so a different return place has to be set after Awake.
void SparringPartner::Awake() {
    CharacterManager::Awake();
    post = transform()->position();
    postRotation = transform()->rotation();
}

void SparringPartner::LoadData() {
    // Only a fighter without a body is dressed, so loading again refreshes the stats and keeps the
    // outfit.
    if (characterSkin && !characterSkin->HasBody())
        characterSkin->ChangeSkin(outfit[0], outfit[1], outfit[2], outfit[3], outfit[4]);
    if (!characterStats || !DataController::i) return;
    const ExcelLevel& tables = DataController::i->dataLevel;
    Attribute a;
    a.levelArms = Clamped("Arms", levels.levelArms, tables.Arms.size());
    a.levelMagic = Clamped("Magic", levels.levelMagic, tables.Magic.size());
    a.levelBody = Clamped("Body", levels.levelBody, tables.Body.size());
    characterStats->attribute = a;
    characterStats->baseStats = DataController::i->CheckAttribue(a, 0);
    characterStats->CheckStats("the lesson tables");
    // Comes after the stats are computed, which would otherwise overwrite the zero.
    if (characterStats->testStats.noDamage) characterStats->baseStats.damageTotal = 0;
    characterStats->UpdateCanvasCharacter();
}

void SparringPartner::Update() {
    if (agent && agent->isActiveAndEnabled()) {
        // The agent walks its own child object; the root takes its pose and the child returns to the
        // root's origin.
        Transform* walker = agent->transform();
        // The root must move before the child is reset. With the root at 0 and the child 3 ahead,
        // the root goes to 3 and carries the child to 6, and the reset brings it back to 3.
        // Resetting first would lose the step.
        transform()->SetPositionAndRotation(walker->position(), walker->rotation());
        walker->SetLocalPosition(Vector3::zero());
        walker->SetLocalRotation(Quaternion::identity());
    }
    CharacterCombatManager* combat = characterCombatManager;
    // The clock is held at zero while the fighter lives, so every death waits the full
    // reviveAfter.
    if (!combat || !combat->isDead || reviveAfter < 0.0f) {
        deadFor = 0.0f;
        return;
    }
    deadFor += Time::deltaTime();
    if (deadFor < reviveAfter) return;
    deadFor = 0.0f;
    if (characterStats) characterStats->HealthValueChange(characterStats->baseStats.hpMax);
    combat->Revive();
    Teleport(post);
    transform()->SetRotation(postRotation);
}
