/*
 * Holds one duel fighter, hero or opponent: its stats, its slap and how it takes one. SetStats
 * prepares it for a duel. Slap picks the animation and starts the turn timer, but the damage comes
 * later, when the animation's OnSlapHit event calls GetHit on the target. The two fighters work
 * through their target pointers: the slapper writes its zone into the target's tempColor, and the
 * one hit reads the slapper's isNormalSlap. A fighter at 0 hit points reports the end to
 * SlapManager.
 */
#include "modes/slap/SlapStat.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/ToggleRagdoll.h"
#include "combat/enemy/EnemySkinManager.h"
#include "combat/skins/PlayerSkinManager.h"
#include "core/GameManager.h"
#include "core/data/Attribute.h"
#include "core/data/DataController.h"
#include "modes/slap/PowerBar.h"
#include "modes/slap/SlapManager.h"
#include "modes/slap/TouchToTap.h"
#include "modes/slap/UIStatus.h"
#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/effects/EffectManager.h"

namespace {
// The lesson tables bound the opponent's equal attribute levels.
int LessonBound() {
    if (!DataController::TablesLoaded()) return 0;
    // The last valid index of the lesson table; 0 when the table is empty or not loaded.
    return std::max(0, static_cast<int>(DataController::Tables().dataLevel.Arms.size()) - 1);
}
}  // namespace

// Needs isPlayer and yourTurn set beforehand. It also runs between duels, so it must undo what the
// last one left behind: ragdoll, moved body and disabled animator.
void SlapStat::SetStats() {
    SlapManager* manager = SlapManager::i;
    if (isPlayer) {
        characterSkinManager = playerSkinManager;
        if (playerSkinManager) playerSkinManager->GetDataSkin();
        const PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
        if (hero && hero->playerStats) {
            // Hit points start full. Without a hero the stats keep their earlier values.
            maxHP = currentHP = hero->playerStats->baseStats.hpMax;
            attack = hero->playerStats->baseStats.damageTotal;
        } else {
            Log::Error("[slap] no hero to take the duel's stats from");
        }
        if (manager && manager->playerUIPos) manager->playerUIPos->GetDataSkin();
    } else {
        characterSkinManager = enemySkinManager;
        int P = 1;
        if (manager && !manager->levelEnemy.empty()) {
            const int last = static_cast<int>(manager->levelEnemy.size()) - 1;
            const int rung = std::clamp(SlapManager::levelCurrent(), 0, last);
            // Saves the clamped rung, so wins on the last rung do not push the saved value further
            // and further past the ladder.
            SlapManager::levelCurrent(rung);
            P = manager->levelEnemy[static_cast<size_t>(rung)];
            if (status && status->oppName)
                status->oppName->text = "对手 · 第" + std::to_string(rung + 1) + "关";
        }
        Attribute attribute;
        // Strength counts from 1 and levels from 0: strength 1 gives level 0. With 200 table
        // entries, strength 250 is held at level 199.
        attribute.levelArms = attribute.levelMagic = attribute.levelBody =
            std::clamp(P - 1, 0, LessonBound());
        // Integer division gives a new look for each hundred: strengths 1 to 100 give 0, 101 gives
        // 1.
        const int look = (P - 1) / 100;
        if (enemySkinManager) {
            enemySkinManager->useId = false;
            enemySkinManager->RandomSkin(look);
            if (EnemySkinManager* preview = manager ? manager->enemyUIPos : nullptr) {
                // The preview gets the fighter's five ids before its own RandomSkin call, so that
                // it can show the same opponent.
                preview->useId = true;
                preview->idHair = enemySkinManager->idHair;
                preview->idShirt = enemySkinManager->idShirt;
                preview->idHands = enemySkinManager->idHands;
                preview->idPants = enemySkinManager->idPants;
                preview->idShoes = enemySkinManager->idShoes;
                preview->RandomSkin(look);
                Log::Debug("[slap] opponent hair {}  :  {}", enemySkinManager->idHair, preview->idHair);
            }
        }
        if (DataController::i) {
            // A negative hands id is passed on as 0.
            const int hands = enemySkinManager ? std::max(enemySkinManager->idHands, 0) : 0;
            const BaseStats stats = DataController::i->CheckAttribue(attribute, hands);
            // The opponent gets half the hit points its levels give but the full attack: 800
            // becomes 400.
            maxHP = currentHP = 0.5 * stats.hpMax;
            attack = stats.damageTotal;
        }
    }
    if (characterSkinManager) {
        characterSkinManager->TurnOffTrail();
        // The last duel's loser lies in its ragdoll: stand it up where it stood.
        if (ToggleRagdoll* ragdoll = characterSkinManager->toggleRagdoll; ragdoll && ragdoll->isOn)
            ragdoll->TurnOff(true);
    }
    // The first call records the standing pose and later calls return to it, so the first must
    // come before any slap moves the body.
    if (!standKnown) {
        standKnown = true;
        standPosition = transform()->localPosition();
        standRotation = transform()->localRotation();
    } else {
        transform()->SetLocalPosition(standPosition);
        transform()->SetLocalRotation(standRotation);
    }
    if (anim) {
        // LoseAction switches the animator off; without this a beaten fighter would stay still in
        // the next duel.
        anim->SetEnabled(true);
        anim->Play(yourTurn ? "Idle" : "WaitForGetSlapped01", 0, 0.0f);
    }
    UpdateToUI();
}

void SlapStat::UpdateToUI() {
    if (status) status->Show(currentHP, maxHP, 0);
}

void SlapStat::Slap(ColorSection zone) {
    // The zone is stored on the fighter being slapped, where OnSlapHit reads it when the hand
    // lands.
    if (target) target->tempColor = zone;
    World& w = *world();
    switch (zone) {
        case ColorSection::Red:
        case ColorSection::Yellow:
        case ColorSection::Orange:
            if (zone == ColorSection::Orange)
                Log::Error("[slap] '{}' slaps from the orange zone, which has no slap; slapped as yellow",
                           name());
            Mutiplier = zone == ColorSection::Red ? 0.8f : 1.0f;
            IDNormalSlap = w.random.Range(0, kNormalSlaps);
            IDSadAfterSlap = w.random.Range(0, 11);
            SetSlapNormal();
            break;
        case ColorSection::Green:
            Mutiplier = 1.2f;
            IDMegaSlap = w.random.Range(0, kMegaSlaps);
            IDHappyAfterSlap = w.random.Range(0, 10);
            SetSlapMega();
            break;
    }
    // Hiding the power bar now keeps it away until EndTurn gives the hero the turn again.
    if (SlapManager::i) SlapManager::i->CheckCurrentTurn();
}

void SlapStat::SetSlapNormal() {
    isNormalSlap = true;
    if (anim) {
        anim->SetInteger("IDNormalSlap", IDNormalSlap);
        anim->SetTrigger("NormalSlap");
    }
    // The turn changes by this timer, not by the animation's end. The hit must land before it
    // fires, because EndTurn looks at the hit points to see whether the duel is over.
    Invoke(&SlapStat::ChangeTurn, kTurnSeconds);
}

void SlapStat::SetSlapMega() {
    isNormalSlap = false;
    if (anim) {
        anim->SetInteger("IDMegaSlap", IDMegaSlap);
        anim->SetTrigger("MegaSlap");
    }
    Invoke(&SlapStat::ChangeTurn, kTurnSeconds);
}

// Adds up the odds until the sum passes the roll. For a row of 20, 50, 30, rolls 0 to 19 are red,
// 20 to 69 yellow and 70 to 99 green.
ColorSection SlapStat::PickZone(const std::vector<float>& percent, int roll, int* index) {
    float sum = 0;
    for (size_t k = 0; k < percent.size(); ++k) {
        sum += percent[k];
        if (sum > static_cast<float>(roll)) {
            if (index) *index = static_cast<int>(k);
            return k == 0 ? ColorSection::Red : k == 1 ? ColorSection::Yellow : ColorSection::Green;
        }
    }
    // A row short of 100 would leave the duel waiting for a slap that never comes.
    Log::Error("[slap] odds row adds up to {}, roll {} is past it; slapped as yellow", sum, roll);
    if (index) *index = -1;
    return ColorSection::Yellow;
}

// Slaps at once; the pause before it is the 1 s in SlapManager::EndTurn. With no odds row the row
// stays empty, and PickZone falls back to yellow.
void SlapStat::DelayEnemySlap() {
    SlapManager* manager = SlapManager::i;
    std::vector<float> row;
    if (manager && skillLevel >= 0 && skillLevel < static_cast<int>(manager->skillLevels.size()))
        row = manager->skillLevels[static_cast<size_t>(skillLevel)].percent;
    else
        Log::Error("[slap] '{}' has no odds row {}", name(), skillLevel);
    const int roll = world()->random.Range(0, 100);
    int k = -1;
    const ColorSection zone = PickZone(row, roll, &k);
    Slap(zone);
    Log::Debug("[slap] opponent's pick {}", k);
}

// Runs at the moment of contact in the slap animation, so sound, effects, shake and damage fall
// together.
void SlapStat::OnSlapHit() {
    const ColorSection zone = target ? target->tempColor : ColorSection::Yellow;
    GlobalAudioPlayer::PlaySFX("Punch");
    if (zone == ColorSection::Green) GlobalAudioPlayer::PlaySFX("PunchPower");
    // A point 150 units above the fighter's origin stands in when there is no right hand to take
    // the position from.
    Vector3 at = transform()->position() + Vector3(0, 150, 0);
    if (characterSkinManager && characterSkinManager->rightHand)
        at = characterSkinManager->rightHand->transform()->position();
    if (EffectManager* effects = EffectManager::i()) {
        effects->PlayEffect("Hit", at);
        if (zone == ColorSection::Green) effects->PlayEffect("ArmUp", at);
    }
    if (SlapManager::i) SlapManager::i->ShakeStage(zone);
    if (target) target->GetHit(std::floor(attack * static_cast<double>(Mutiplier)));
}

void SlapStat::GetHit(double dmg) {
    double factor = 1;
    if (isPlayer) {
        // The opponent's tempColor holds the zone of the hero's own last slap. After a red one the
        // hero takes double: a hit of 40 costs 80.
        if (target && target->tempColor == ColorSection::Red) factor = 2;
    } else if (TouchToTap::i) {
        TouchToTap::i->ShowText(tempColor);
    }
    currentHP -= std::floor(factor * dmg);
    if (currentHP <= 0) {
        // Held at 0 so that the share paid by YouLose stays within 0 and 1.
        currentHP = 0;
        LoseAction();
        if (target) target->WinAction();
    } else if (anim) {
        // The reaction follows the slapper's animation, and only a fighter still standing plays
        // it.
        anim->SetTrigger(target && !target->isNormalSlap ? "GetMegaSlap" : "GetNormalSlap");
    }
    if (status) status->Show(currentHP, maxHP, 0.1f);
}

void SlapStat::LoseAction() {
    if (SlapManager* manager = SlapManager::i) {
        // The loser reports, so the hero's fall is a loss and the opponent's a win.
        if (isPlayer)
            manager->CheckLose();
        else
            manager->CheckWin();
    }
    GlobalAudioPlayer::PlaySFX("KnockDown");
    // The animator goes off before the ragdoll comes on, or it would keep posing the bones the
    // physics should move.
    if (anim) anim->SetEnabled(false);
    if (ToggleRagdoll* ragdoll = characterSkinManager ? characterSkinManager->toggleRagdoll : nullptr) {
        ragdoll->TurnOn();
        ragdoll->PushSpine(transform()->right() * kLoserPush);
    }
}

void SlapStat::WinAction() {
    if (anim) anim->SetTrigger("Win");
}

void SlapStat::ChangeTurn() {
    // Called after a knock-out too; EndTurn then does nothing.
    if (SlapManager::i) SlapManager::i->EndTurn();
}

bool SlapStat::OnAnimationEvent(std::string_view function, std::string_view) {
    // Other event names return false, which marks them as not handled here.
    if (function != "OnSlapHit") return false;
    OnSlapHit();
    return true;
}
