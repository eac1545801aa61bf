/*
 * Ties the hero's look to the saved part ids. Start dresses the hero from them unless a body is
 * already there. Afterwards a purchase event changes parts immediately, while a new level goes
 * through CheckInfoHand, which saves the hand id and schedules DelayChangeHand. That later call
 * reads the saved id, puts the hands on and has RimHand light their meshes.
 */
#include "combat/skins/PlayerSkinManager.h"

#include <string>

#include "combat/PlayerManager.h"
#include "combat/skins/ArmUnlockEff.h"
#include "combat/skins/SkinController.h"
#include "core/EventDispatcher.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/camera/CameraController.h"
#include "presentation/effects/EffectManager.h"
#include "presentation/glow/Dissovling.h"

namespace {
const Color kRimHandColor(1.0f, 0.91764706f, 0.0f, 1.0f);
}

void PlayerSkinManager::Awake() {
    CharacterSkinManager::Awake();
    if (!playerManager) playerManager = GetComponentInParent<PlayerManager>();
}

void PlayerSkinManager::OnEnable() {
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::OnBuyItem, Observer::EventCallback::Bind<&PlayerSkinManager::GetEventItem>(this));
}

void PlayerSkinManager::OnDisable() {
    // Binds the same method and object as OnEnable, so the registration made there is the one
    // removed.
    if (Observer::EventDispatcher::HasInstance())
        Observer::EventDispatcher::Instance().RemoveListener(
            EventID::OnBuyItem, Observer::EventCallback::Bind<&PlayerSkinManager::GetEventItem>(this));
}

void PlayerSkinManager::Start() {
    if (!HasBody()) GetDataSkin();
}

void PlayerSkinManager::GetDataSkin() {
    ChangeSkin(idHair, idShirt, idHands, idPants, idShoes);
}

void PlayerSkinManager::CheckInfoHand(int level) {
    SkinController* skins = SkinController::i(world());
    if (!skins) return;
    const int h = skins->FindInfoHands(level);
    // The saved id is the guard: once a row is stored, further calls for levels of that row stop
    // here and do not repeat the celebration.
    if (h == idHands) return;
    if (h < 0) {
        // Saving -1 would give every later stats computation a hand row that does not exist.
        Log::Error("[skins] hands.json: no hand row for level {}; keeping hand {}", level, idHands.Get());
        return;
    }
    // Saved before the delay, so if DelayChangeHand never runs, the next GetDataSkin still puts on
    // the new hands.
    idHands = h;
    if (EffectManager* effects = EffectManager::i()) {
        Transform* hero = playerManager ? playerManager->transform() : transform();
        effects->PlayEffect("ArmUp", hero->position(), hero);
    }
    // The music stays lowered until DelayChangeHand restores it.
    GlobalAudioPlayer::ChangeVolumeMusic(kMusicDuringHandChange);
    GlobalAudioPlayer::PlaySFX("LevelUpLoad");
    Invoke(&PlayerSkinManager::DelayChangeHand, kDelayChangeHand);
}

void PlayerSkinManager::DelayChangeHand() {
    if (EffectManager* effects = EffectManager::i())
        if (GameObject* banner = effects->newArmUnlock.get()) {
            // Activated before Show, because ArmUnlockEff drops the rest of its motion if its
            // object is inactive when the slide in ends.
            banner->SetActive(true);
            if (auto* motion = banner->GetComponentInChildren<ArmUnlockEff>(true)) motion->Show();
        }
    GlobalAudioPlayer::PlaySFX("LevelUpExplosion");
    // The player's own setting, not full volume over it.
    GlobalAudioPlayer::RestoreVolumeMusic();
    if (CameraController* cameras = CameraController::i()) cameras->ShakeCamera(TypeShake::ChangeHand);
    // Must come before RimHand, which lights whatever object hands holds at that moment.
    ChangeHands(idHands);
    RimHand();
}

void PlayerSkinManager::RimHand() {
    GameObject* current = hands.get();
    if (!current || !dissovling) return;
    for (SkinnedMeshRenderer* mesh : current->GetComponentsInChildren<SkinnedMeshRenderer>(true))
        dissovling->StartRimSkinnedMeshRenderer(mesh, kRimHandColor, 1.0f, 1.0f, 1.0f);
}

void PlayerSkinManager::GetEventItem(const MessageBuyItem& obj) {
    switch (obj.type) {
        case TypeItem::Skins:
            // One id indexes both lists, so shirt n and trousers n of a body set belong together.
            idShirt = obj.id;
            idPants = obj.id;
            ChangeShirt(obj.id);
            ChangePants(obj.id);
            break;
        case TypeItem::Hair:
            idHair = obj.id;
            ChangeHair(obj.id);
            break;
        default:
            break;
    }
}
