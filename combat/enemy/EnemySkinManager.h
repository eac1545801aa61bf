#pragma once
// A bot's body model: a random look from the bots' body set, with the hand model of its level.
#include "combat/skins/CharacterSkinManager.h"

class EnemyManager;

class EnemySkinManager : public CharacterSkinManager {
public:
    EnemyManager* enemyManager = nullptr;
    // Keep the authored look below; only the hand follows the level.
    bool useId = false;
    int idHair = 0, idShirt = 0, idHands = 0, idPants = 0, idShoes = 0;

    // Hair, shirt, pants and shoes drawn uniformly from their lists (unless useId), the hand of
    // levelCurrent, then put on.
    void RandomSkin(int levelCurrent);

    void Awake() override;
};
