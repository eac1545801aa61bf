/*
 * Dresses the preview model from the saved look and plays skill demonstrations on it. A
 * demonstration runs in two steps: TestSkill clears the last one, picks the row and starts the
 * clip, then the clip's event reaches TriggerSkill, which spawns the effect. The two share
 * idSkill, currentSkill and isUsingSkill, so TriggerSkill does nothing until TestSkill has
 * accepted an id.
 */
#include "meta/shop/ShopCharacterManager.h"

#include <string>

#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/World.h"
#include "presentation/audio/GlobalAudioPlayer.h"

// Null without a pivot or while the pivot has no child, so callers must check.
GameObject* ShopCharacterManager::HeroModel() const {
    if (!camHolder || camHolder->childCount() == 0) return nullptr;
    return camHolder->GetChild(0)->gameObject();
}

void ShopCharacterManager::OnEnable() {
    // Undoes the turn left by earlier drags, so that each showing starts from the same angle.
    if (camHolder) camHolder->SetLocalRotation(Quaternion::identity());
    GetCurrentSkinInfo();
    TurnOffTrail();
}

void ShopCharacterManager::GetCurrentSkinInfo() {
    idHair = PrefInt(SavedKeys::PlayerIdHair, 0).Get();
    idShirt = PrefInt(SavedKeys::PlayerIdShirt, 0).Get();
    idHands = PrefInt(SavedKeys::PlayerIdHands, 0).Get();
    idPants = PrefInt(SavedKeys::PlayerIdPants, 0).Get();
    idShoes = PrefInt(SavedKeys::PlayerIdShoes, 0).Get();
    TestSkin(idHair, idShirt, idHands, idPants, idShoes);
}

// Returns true for the event handled here; other events go on to the base class.
bool ShopCharacterManager::OnAnimationEvent(std::string_view function, std::string_view argument) {
    if (function == "TriggerSkill") {
        TriggerSkill();
        return true;
    }
    return CharacterSkinManager::OnAnimationEvent(function, argument);
}

void ShopCharacterManager::TestSkill(int id) {
    // The character graph has one layer: the demonstration plays on it.
    if (anim) anim->Play("None", -1, 0.0f);
    // The old effect goes before the id is checked, so a rejected id also leaves the stage empty.
    if (GameObject* live = skill.get()) world()->Destroy(live);
    skill = nullptr;
    if (id == 0) {
        idSkill = 0;
        return;
    }
    // The conditional yields a temporary vector, which the const reference keeps alive to the end
    // of the function; currentSkill therefore takes a copy of its row.
    const auto& skills = DataController::TablesLoaded() ? DataController::Tables().skillData.skillInfo
                                                        : std::vector<SkillInfo>{};
    // Row 0 is never demonstrated, since 0 has already returned as "stop"; with 5 rows, ids 1 to 4
    // pass.
    if (id < 0 || id >= static_cast<int>(skills.size())) {
        Log::Error("[shop] skill {} is not a row of skills.json; nothing to demonstrate", id);
        idSkill = 0;
        return;
    }
    idSkill = id;
    if (anim) anim->Play("Skill" + std::to_string(id), -1, 0.0f);
    currentSkill = skills[id];
    isUsingSkill = false;
    if (id == 3) GlobalAudioPlayer::PlaySFX("Skill3");
    if (id == 1) GlobalAudioPlayer::PlaySFX("Skill1Jump");
}

void ShopCharacterManager::TriggerSkill() {
    if (isUsingSkill || idSkill == 0) return;
    // Set before the lookup, so a repeated event in the same demonstration neither spawns a second
    // effect nor repeats the warning.
    isUsingSkill = true;
    if (anim && anim->HasParameter("isUsingSkill")) anim->SetBool("isUsingSkill", true);
    const Template* recipe = Templates::Find(currentSkill.skillShopPrefab);
    if (!recipe) {
        Log::Warning("[shop] skill {} has no shop effect \"{}\"", idSkill, currentSkill.skillShopPrefab);
        return;
    }
    // The hero model's root, at the feet in world units (the skeleton below it is scaled).
    Transform* model = HeroModel() ? HeroModel()->transform() : transform();
    GameObject* effect = world()->Instantiate(*recipe, model->position(), model->rotation(), nullptr);
    // Kept so that the next TestSkill can destroy it.
    skill = effect;
    Transform* t = effect->transform();
    switch (idSkill) {
        case 1:
            t->SetPosition(model->position());
            GlobalAudioPlayer::PlaySFX("Skill1Land");
            break;
        case 2:
            // Skills 2 to 4 hang on the model and turn with it under a drag; skill 1 stays
            // unparented where it landed.
            t->SetParent(model, false);
            t->SetLocalPosition({0, 50, 0});
            t->SetLocalRotation(Quaternion::identity());
            GlobalAudioPlayer::PlayLoopSFX("Skill2", 100.0f, t);
            break;
        case 3:
            t->SetParent(model, false);
            t->SetLocalPosition({0, 50, 0});
            t->SetLocalRotation(Quaternion::identity());
            break;
        case 4:
            GlobalAudioPlayer::PlayLoopSFX("Skill4", 100.0f, t);
            t->SetParent(model, false);
            t->SetLocalPosition({0, 0, 0});
            break;
        default:
            break;
    }
}
