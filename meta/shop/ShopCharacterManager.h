#pragma once
// The hero's double on the shop's preview stage: dressed like the hero when shown, trying on what the
// player taps, and demonstrating skills (the clip's "TriggerSkill" event spawns the skill's shop effect).
#include "combat/skins/CharacterSkinManager.h"
#include "core/data/SkillInfo.h"
#include "platform/runtime/Ref.h"

class Animator;
class PetShopManager;
class PlayerSkinManager;

class ShopCharacterManager : public CharacterSkinManager {
public:
    PlayerSkinManager* playerSkinManager = nullptr;
    PetShopManager* petShopManager = nullptr;
    int idHair = 0, idShirt = 0, idHands = 0, idPants = 0, idShoes = 0;
    // The pivot a drag turns; its first child is the hero model.
    Transform* camHolder = nullptr;
    Animator* anim = nullptr;
    Ref<GameObject> skill;
    int idSkill = 0;
    SkillInfo currentSkill;
    bool isUsingSkill = false;

    // The hero model: hidden on the pets tab.
    GameObject* HeroModel() const;

    void OnEnable() override;
    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;

    // 0 stops the demonstration.
    void TestSkill(int id);
    void TriggerSkill();
    // Copies the hero's saved look and dresses the model in it.
    void GetCurrentSkinInfo();
};
