#pragma once
// The io arena's result panel: the fight's kill count and the rewards it pays once more on closing, four
// times over after the rewarded advert "rv_x5_io"; the no-thanks button shows the interstitial "inter_io".
#include <functional>

#include "modes/common/ArenaResultPanel.h"

class Text;

class UiEndIo : public ArenaResultPanel {
public:
    Text* totalKillText = nullptr;

    UiEndIo();
    using ArenaResultPanel::SetStatusUI;
    // Plays "Lose", shows the kill count, then the shared panel's filling.
    void SetStatusUI(int totalKill, double rewardMoney, double rewardExp, std::function<void()> callBack);
};
