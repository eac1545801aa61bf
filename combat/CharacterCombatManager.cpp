#include "combat/CharacterCombatManager.h"

#include "combat/CharacterManager.h"

void CharacterCombatManager::Awake() {
    if (!characterManager) characterManager = GetComponent<CharacterManager>();
}
