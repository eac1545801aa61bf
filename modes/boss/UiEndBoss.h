#pragma once
// The boss fight's result panel: a win or loss banner, the money and experience it pays, five times over
// after the rewarded advert "rv_x5_boss"; the no-thanks button (shown 2 s after the panel) plays the
// interstitial "inter_Boss".
#include <array>
#include <functional>

#include "modes/common/ArenaResultPanel.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"

class Image;
class Text;

class UiEndBoss : public ArenaResultPanel {
public:
    Image* banner = nullptr;
    Text* titleText = nullptr;         // over the banner: the win or the loss in words
    std::array<SpritePtr, 2> banners;  // [0] win, [1] loss
    bool isWin = false;

    UiEndBoss();
    using ArenaResultPanel::SetStatusUI;
    void SetStatusUI(bool isWin, double rewardMoney, double rewardExp, std::function<void()> callBack);

private:
    Tween bounce;
};
