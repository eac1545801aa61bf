#pragma once
// The slap duel's result panel: a win or loss banner (the win's bouncing), the money and experience it
// pays on closing, five times over after the rewarded advert "rv_x5_Slap"; the no-thanks button (shown
// 2 s after the panel) plays the interstitial "inter_slap". Either way the hub's music comes back.
#include <array>
#include <functional>
#include <string>

#include "modes/common/ArenaResultPanel.h"

class Image;

class UiEndSlap : public ArenaResultPanel {
public:
    Image* banner = nullptr;
    // Sprite names: [0] win, [1] loss.
    std::array<std::string, 2> banners;
    // The title over the banner ("Win" / "Lose" texts of the panel), when set.
    Text* bannerText = nullptr;
    bool lastWin = false;

    UiEndSlap();
    using ArenaResultPanel::SetStatusUI;
    void SetStatusUI(bool isWin, double rewardMoney, double rewardExp, std::function<void()> callBack);
};
