/*
 * Points the inherited data at the boss's own look, then puts on entry 0.
 */
#include "combat/boss/BossSkinManager.h"

void BossSkinManager::Awake() {
    CharacterSkinManager::Awake();
    type = TypeBody::boss;
    data = &look;
    FindHandPos();
    ChangeSkin(0, 0, 0, 0, 0);
}
