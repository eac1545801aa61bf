/*
 * Draws a sector by weight, turns the disc to it and pays its prize. TurnWheelAt stores the winner
 * in finalSector and the stop in finalAngle, Update eases the disc there, then closes the view and
 * invokes the sector's callback. The prize operations read finalSector, so they do nothing until a
 * turn has chosen one. What the labels promise and what is paid both depend on the hero's total
 * level.
 */
#include "modes/wheel/FortuneWheelManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameManager.h"
#include "core/MessageBuyItem.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "meta/shop/ShopItemState.h"
#include "modes/wheel/FortuneWheelTrigger.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/effects/EffectManager.h"

namespace {

// Without a hero the level is 0, which makes the money factor 1.025^0 = 1.
int HeroTotalLevel() {
    const PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    return hero && hero->characterStats ? hero->characterStats->TotalLevel() : 0;
}

Transform* MainUI() {
    return UIController::i && UIController::i->MainUI ? UIController::i->MainUI->transform() : nullptr;
}

}  // namespace

// Eight sectors give 45 degrees each, so sector 2 stops at 135 and sector 7 at 360. With seven,
// 360 / 7 is cut to 51 and the last stops at 357.
int FortuneWheelManager::SectorAngle(int count, int k) {
    return count > 0 ? (360 / count) * (k + 1) : 0;
}

// With weights 50, 30 and 20, a draw of 50 still wins sector 0 and 50.5 wins sector 1. A draw that
// rounding leaves just above the sum falls back to sector 0.
int FortuneWheelManager::PickSector(const std::vector<FortuneWheelSector>& sectors, float r) {
    if (sectors.empty()) return -1;
    float sum = 0.0f;
    for (size_t k = 0; k < sectors.size(); ++k) {
        sum += sectors[k].Probability;
        if (r <= sum) return static_cast<int>(k);
    }
    return 0;
}

// The curve starts and ends with no speed and passes 0.5 at p = 0.5. The clamp keeps a p outside 0
// to 1 from carrying the disc past either end.
float FortuneWheelManager::Ease(float p) {
    const float e = p * p * p * (p * (6.0f * p - 15.0f) + 10.0f);
    return std::clamp(e, 0.0f, 1.0f);
}

double FortuneWheelManager::LabelValue(TypeReward kind, double rewardValue, int totalLevel) {
    switch (kind) {
        case TypeReward::Gem:
        case TypeReward::ShardPet:
            return rewardValue;
        case TypeReward::Money:
            // A reward of 100 at total level 10 shows about 128. RewardCoins repeats this formula,
            // so the two must change together or the label and the payment will differ.
            return rewardValue * std::pow(1.025, totalLevel);
        case TypeReward::Hair:
        case TypeReward::Skin:
            // For these kinds the reward value is a shop item id, so the label counts one item
            // instead of printing the id.
            return 1.0;
    }
    return rewardValue;
}

void FortuneWheelManager::Awake() {
    if (!fortuneWheelTrigger) fortuneWheelTrigger = GetComponent<FortuneWheelTrigger>();
    if (Circle) angle = Circle->transform()->localEulerAngles().z;
}

void FortuneWheelManager::Start() {
    UpdateRewardValue();
}

void FortuneWheelManager::UpdateRewardValue() {
    const int totalLevel = HeroTotalLevel();
    for (size_t k = 0; k < Sectors.size(); ++k) {
        const FortuneWheelSector& sector = Sectors[k];
        if (!sector.ValueTextObject) continue;
        const auto kind = static_cast<int32_t>(sector.TypeReward);
        // The kind comes from authored content, so it is checked before use; a bad one is logged
        // and its label keeps its old text.
        if (kind < 0 || kind >= TypeRewardCount) {
            Log::Error("[wheel] sector {} has prize kind {}, which is not one of the five", k, kind);
            continue;
        }
        if (auto* label = sector.ValueTextObject->GetComponent<WorldText>())
            label->text = "+" + Util::Convert(LabelValue(sector.TypeReward, sector.RewardValue, totalLevel));
    }
}

// The weights are relative and need not add up to 100: three sectors of 100 each draw from 0 to
// 300 and have equal chances.
void FortuneWheelManager::TurnWheel() {
    float total = 0.0f;
    for (const FortuneWheelSector& sector : Sectors)
        total += sector.Probability;
    TurnWheelAt(world()->random.Range(0.0f, total));
}

void FortuneWheelManager::TurnWheelAt(float r) {
    currentLerpRotationTime = 0.0f;
    const int winner = PickSector(Sectors, r);
    if (winner < 0) {
        Log::Error("[wheel] the wheel has no sectors to turn to");
        return;
    }
    // This points into Sectors, so the vector must not be resized or replaced while the turn runs.
    finalSector = &Sectors[static_cast<size_t>(winner)];
    // Winner 2 of eight gives 3600 + 135 = 3735 degrees.
    finalAngle = static_cast<float>(SectorAngle(static_cast<int>(Sectors.size()), winner)) + kTurns;
    isStarted = true;
    DisableButton(btnClose);
}

void FortuneWheelManager::SetAngle(float degrees) {
    angle = degrees;
    if (Circle) Circle->transform()->SetLocalEulerAngles({0, 0, degrees});
}

void FortuneWheelManager::Update() {
    if (!isStarted) return;
    const float t = currentLerpRotationTime + Time::deltaTime();
    currentLerpRotationTime = t;
    // The disc's own rotation reads 0 ... 360 and so never equals a stop ten turns on: the turn runs its 4 s.
    const float shown = Circle ? Circle->transform()->localEulerAngles().z : angle;
    if (t <= kSpinSeconds && shown != finalAngle) {
        // From 135 to 3690 degrees, half the time gives an ease of 0.5 and an angle of 1912.5.
        SetAngle(startAngle + (finalAngle - startAngle) * Ease(t / kSpinSeconds));
        return;
    }
    currentLerpRotationTime = kSpinSeconds;
    // The turn is marked finished before the callback runs, so a turn begun from within the
    // callback is not cancelled here.
    isStarted = false;
    // 3735 becomes 135, so the angle does not grow by ten turns with each spin.
    startAngle = std::fmod(finalAngle, 360.0f);
    // The last frame of the turn may fall a hair short of the stop: rest exactly on it (the same place as
    // the stop ten turns on), where the next spin starts.
    SetAngle(startAngle);
    // The view closes before the prize is paid, so the camera and controls are back when the icons
    // fly.
    if (fortuneWheelTrigger) fortuneWheelTrigger->Out();
    isSpining = false;
    GlobalAudioPlayer::PlaySFX("Got Item Spin");
    if (finalSector) {
        // Copied: a prize may change the sectors.
        UIEvent<> won = finalSector->RewardCallback;
        won.Invoke();
    }
}

void FortuneWheelManager::RewardCoins() {
    if (!finalSector) return;
    // A sector without a picture still pays; it only gives no starting point for the flying icons.
    const std::optional<Vector3> from =
        finalSector->iconReward ? std::optional<Vector3>(finalSector->iconReward->transform()->position())
                                : std::nullopt;
    GameManager::UpdateMoney(finalSector->RewardValue * std::pow(1.025, HeroTotalLevel()), from, true,
                             MainUI(), 10);
}

void FortuneWheelManager::RewardGems() {
    if (!finalSector) return;
    const std::optional<Vector3> from =
        finalSector->iconReward ? std::optional<Vector3>(finalSector->iconReward->transform()->position())
                                : std::nullopt;
    GameManager::UpdateGems(finalSector->RewardValue, from, true, MainUI(), 5);
}

void FortuneWheelManager::RewardShards() {
    if (!finalSector) return;
    const std::optional<Vector3> from =
        finalSector->iconReward ? std::optional<Vector3>(finalSector->iconReward->transform()->position())
                                : std::nullopt;
    // The cast drops any fraction, so 2.9 would pay 2 shards.
    GameManager::UpdateShards(static_cast<int>(finalSector->RewardValue), from, true, MainUI(), 10);
}

void FortuneWheelManager::RewardUnlockHair() {
    UnlockItem(TypeReward::Hair);
}

void FortuneWheelManager::RewardUnlockSkin() {
    UnlockItem(TypeReward::Skin);
}

void FortuneWheelManager::UnlockItem(TypeReward kind) {
    if (!finalSector) return;
    const TypeItem type = kind == TypeReward::Hair ? TypeItem::Hair : TypeItem::Skins;
    // The tables keep item ids whole and within the shop (checked when they load).
    const auto id = static_cast<int32_t>(finalSector->RewardValue);
    const std::optional<Vector3> from =
        finalSector->iconReward ? std::optional<Vector3>(finalSector->iconReward->transform()->position())
                                : std::nullopt;
    // An item the player already owns pays kOwnedGems instead, so the spin is never empty.
    if (ShopItemState::IsUnlocked(type, id)) {
        GameManager::UpdateGems(kOwnedGems, from, true, MainUI(), 5);
        return;
    }
    ShopItemState::Unlock(type, id);
    ShopItemState::SetUsing(type, id);
    // Posted after the item is unlocked and put in use, so listeners that read the shop state find
    // the new item there.
    Observer::PostEvent(this, EventID::OnBuyItem, MessageBuyItem{type, id});
    EffectManager* effects = EffectManager::i();
    // The item is already granted, so leaving here loses only the animation. A set start point
    // also means iconReward is not null, which the last line relies on.
    if (!effects || !from) return;
    // The picture flies from the sector to the hero.
    if (prizeTarget) {
        const PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
        Camera* camera = GameManager::i ? GameManager::i->mainCamera : nullptr;
        if (hero && camera) {
            // The target sits 120 world units above the hero's position. Without a hero or camera
            // it stays where it was last placed.
            const Vector3 over =
                camera->WorldToScreenPoint(hero->transform()->position() + Vector3(0, 120, 0));
            prizeTarget->SetPosition({over.x, over.y, 0.0f});
        }
    }
    effects->FlyingIcon(finalSector->iconReward->sprite, from, prizeTarget, true, MainUI());
}

void FortuneWheelManager::EnableButton(Button* button) {
    if (button) button->SetInteractable(true);
}

void FortuneWheelManager::DisableButton(Button* button) {
    if (button) button->SetInteractable(false);
}
