#pragma once
// The hero's dresser: keeps the hero's part ids in saved state, follows shop purchases and evolves the
// hands as the hero levels up.
#include "combat/skins/CharacterSkinManager.h"
#include "core/MessageBuyItem.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"

class PlayerManager;

class PlayerSkinManager : public CharacterSkinManager {
public:
    PlayerManager* playerManager = nullptr;

    const PrefInt idHair{SavedKeys::PlayerIdHair};
    const PrefInt idShirt{SavedKeys::PlayerIdShirt};
    const PrefInt idHands{SavedKeys::PlayerIdHands};
    const PrefInt idPants{SavedKeys::PlayerIdPants};
    const PrefInt idShoes{SavedKeys::PlayerIdShoes};

    static constexpr float kDelayChangeHand = 2.0f;
    static constexpr float kMusicDuringHandChange = 0.2f;

    void Awake() override;
    // Shop purchases change the hero while its skin is shown.
    void OnEnable() override;
    void OnDisable() override;
    // Builds the body from the saved ids when nothing has built it yet.
    void Start() override;

    // ChangeSkin with the five saved ids.
    void GetDataSkin();
    // Saves the hand row for level at once and, when it is a new one, starts the celebration that puts
    // the new hands on after kDelayChangeHand.
    void CheckInfoHand(int level);
    // The banner, the sound, the camera shake and the new hands with their glow.
    void DelayChangeHand();
    // A yellow glow on the hands that fades over 1 s after 1 s.
    void RimHand();
    // Skins set the shirt and the trousers together; hair the hair; other kinds are not the body's.
    void GetEventItem(const MessageBuyItem& obj);
};
