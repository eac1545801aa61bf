#include "combat/PlayerStats.h"

#include "combat/PlayerManager.h"

void PlayerStats::Awake() {
    CharacterStats::Awake();
    if (!player) player = GetComponent<PlayerManager>();
}
