#pragma once
// The battle royale's result panel: the win or loss banner, a medal for ranks 1 to 3 and the rank display
// from 4 down, the rank among all fighters, and the reward, five times over after the rewarded advert
// "rv_x5_battle_royal"; no thanks shows the interstitial "inter_battle_royale" and appears 2 s after the
// panel. A fallen hero may come back from here too ("rv_revive_battle_royal"): it stands up where it lies
// and the fight goes on, and the next end fills the panel anew. Rank 1 raises the battle royale ranking;
// ranks 1 to 3 count for the top-three mission.
#include <array>
#include <functional>

#include "modes/common/ArenaResultPanel.h"
#include "platform/render/Sprite.h"

class Button;
class GameObject;
class Image;
class Text;

class UiEndBattleRoyale : public ArenaResultPanel {
public:
    static constexpr int kTopThreeMission = 6;

    std::array<SpritePtr, 2> banners{};      // [0] win, [1] loss
    std::array<SpritePtr, 3> ic_rankings{};  // medals of ranks 1, 2, 3
    Image* banner = nullptr;
    Text* bannerTitle = nullptr;  // the banner's word: "胜利" or "失败"
    Image* ic_ranking = nullptr;
    GameObject* rankingGO = nullptr;  // the rank display used from rank 4 down
    Text* yourRank = nullptr;
    Text* totalPlayer = nullptr;
    Button* reviveBtn = nullptr;

    UiEndBattleRoyale();
    // A new fight: its win and top-three place are not counted yet.
    void NewFight();
    using ArenaResultPanel::SetStatusUI;
    // Banner, medal or rank display, sounds and analytics, the ranking and mission, then the shared
    // panel's filling; the revive button is offered only while the hero is down.
    void SetStatusUI(int rank, int total, double rewardMoney, double rewardExp,
                     std::function<void()> callBack);

    void Awake() override;

private:
    void RevivePressed();
    // One win or top-three place per fight: a revive after the end (a tie with the last bot is a win
    // that may still be revived) fills the panel again without counting it twice.
    bool winCounted = false;
    bool topThreeCounted = false;
};
