/*
 * Turns lists of body parts into five indexes and hands them to the base class's ChangeSkin in one
 * call, the hand index coming from the level instead of chance.
 */
#include "combat/enemy/EnemySkinManager.h"

#include "combat/enemy/EnemyManager.h"
#include "combat/skins/SkinController.h"
#include "platform/runtime/World.h"

namespace {
int Pick(World& world, const std::vector<BodyPartModel>& list) {
    // An empty list gives 0 without a draw; a list of three gives 0, 1 or 2.
    return list.empty() ? 0 : world.random.Range(0, static_cast<int>(list.size()));
}
}  // namespace

void EnemySkinManager::Awake() {
    CharacterSkinManager::Awake();
    if (!enemyManager) enemyManager = GetComponentInParent<EnemyManager>();
}

void EnemySkinManager::RandomSkin(int levelCurrent) {
    if (!data) {
        data = GetdataSkin(type, idBody);
        FindHandPos();
    }
    World& w = *world();
    // With useId or no body set, the indexes keep their current values and are still put on below.
    if (data && !useId) {
        idHair = Pick(w, data->hair);
        idShirt = Pick(w, data->shirt);
    }
    if (SkinController* skins = SkinController::i(&w)) idHands = skins->FindInfoHands(levelCurrent);
    if (data && !useId) {
        idPants = Pick(w, data->pants);
        idShoes = Pick(w, data->shoes);
    }
    ChangeSkin(idHair, idShirt, idHands, idPants, idShoes);
}
