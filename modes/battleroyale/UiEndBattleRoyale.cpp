/*
 * Fills the battle royale's result panel and offers a fallen hero a way back into the fight.
 * SetStatusUI turns the rank into banner, medal, sounds and mission progress, then passes the
 * reward and the close callback to the shared panel. After the rewarded advert, RevivePressed
 * raises the hero and restarts the controller's alive check, whose end fills this panel again.
 * NewFight must therefore run once per fight, not per filling, to reset the two counted flags.
 */
#include "modes/battleroyale/UiEndBattleRoyale.h"

#include <algorithm>
#include <string>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "meta/missions/DailyTaskController.h"
#include "modes/battleroyale/BattleRoyalController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "services/AdManager.h"
#include "services/AnalyticManager.h"

namespace {
PlayerManager* Hero() {
    return GameManager::i ? GameManager::i->player : nullptr;
}

// Without a hero the answer is false, so no revive is offered.
bool HeroDown() {
    const PlayerManager* hero = Hero();
    return hero && hero->characterCombatManager && hero->characterCombatManager->isDead;
}
}  // namespace

UiEndBattleRoyale::UiEndBattleRoyale() {
    adMultiplier = 5;
    adPlacement = "rv_x5_battle_royal";
    interPlacement = "inter_battle_royale";
    noThanksDelay = 2.0f;
    adSoundOnPress = false;
}

void UiEndBattleRoyale::Awake() {
    Ref<UiEndBattleRoyale> self(this);
    if (reviveBtn)
        reviveBtn->onClick.SetListener([self] {
            if (self) self->RevivePressed();
        });
}

void UiEndBattleRoyale::NewFight() {
    winCounted = false;
    topThreeCounted = false;
}

void UiEndBattleRoyale::SetStatusUI(int rank, int total, double money, double exp,
                                    std::function<void()> onClose) {
    const bool win = rank == 1;
    if (win && !winCounted) {
        winCounted = true;
        LeaderboardsManager::RaiseScore(TypeRanking::BattleRoyal);
    }
    if (banner) {
        // A win's pulse loops without end. If the hero revives after a win and then loses, the old
        // loop would go on scaling the loss banner, so it is ended before the scale is reset.
        Tween::Kill(banner->transform());
        banner->transform()->SetLocalScale(Vector3::one());
        banner->SetSprite(banners[win ? 0 : 1]);
        banner->SetNativeSize();
        if (win)
            Tween::ToScale(banner->transform(), 1.08f, 0.6f)
                .SetEase(Ease::InOutQuad)
                .SetLoops(-1, LoopType::Yoyo)
                .SetUpdate(true);
    }
    if (bannerTitle) bannerTitle->text = win ? "胜利" : "失败";
    GlobalAudioPlayer::PlaySFX(win ? "Win" : "Lose");
    if (AnalyticManager::i)
        AnalyticManager::i->LogEventContent(std::string("battle_") + (win ? "win" : "lose"));
    if (ic_ranking) {
        ic_ranking->gameObject()->SetActive(rank < 4);
        // Rank 2 takes sprite 1. The clamp keeps the index within 0 to 2 for lower places too:
        // rank 7 picks sprite 2, but the medal is hidden.
        ic_ranking->SetSprite(ic_rankings[static_cast<size_t>(std::clamp(rank, 1, 3) - 1)]);
    }
    if (rankingGO) rankingGO->SetActive(rank > 3);
    // Apart from the win flag, because a revived hero can finish 3rd first and 1st later: the
    // mission then counts once, and the win still counts.
    if (rank <= 3 && !topThreeCounted) {
        topThreeCounted = true;
        DailyTaskController::UpdateDailyTaskProgress(1, kTopThreeMission);
    }
    if (yourRank) yourRank->text = std::to_string(rank);
    if (totalPlayer) totalPlayer->text = std::to_string(total);
    if (adsBtn) adsBtn->gameObject()->SetActive(true);
    // A standing hero has nothing to come back from: a revive would only end the fight again.
    if (reviveBtn) {
        reviveBtn->gameObject()->SetActive(HeroDown());
        reviveBtn->SetInteractable(true);
    }
    ArenaResultPanel::SetStatusUI(money, exp, std::move(onClose));
}

void UiEndBattleRoyale::RevivePressed() {
    GlobalAudioPlayer::PlaySFX("Button");
    // Without an advert manager the press only makes its sound.
    if (!AdManager::instance) return;
    Ref<UiEndBattleRoyale> self(this);
    AdManager::instance->ShowReward(
        [self] {
            // The hero is looked up when the reward arrives, not when the button is pressed, as
            // the world may have changed during the advert.
            PlayerManager* hero = Hero();
            if (!self || !hero) return;
            // Up where it lies: no teleport, the fight goes on and its next end fills the panel anew.
            if (CharacterStats* stats = hero->characterStats)
                stats->HealthValueChange(stats->baseStats.hpMax);
            if (CharacterCombatManager* combat = hero->characterCombatManager) combat->Revive();
            // Comes after Revive: a check started while the hero is still down would end the fight
            // again at once.
            if (BattleRoyalController* royale = BattleRoyalController::i()) royale->StartCheck();
            self->gameObject()->SetActive(false);
        },
        [] { UIController::Notify("Ads not available"); }, "rv_revive_battle_royal");
}
