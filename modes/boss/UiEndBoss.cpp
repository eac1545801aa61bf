/*
 * Dresses the shared result panel as a win or a loss, then leaves amounts, buttons and closing to
 * ArenaResultPanel. The constructor sets the advert values that the base panel works with.
 */
#include "modes/boss/UiEndBoss.h"

#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"

namespace {
constexpr float kBounceScale = 1.08f;
constexpr float kBounceSeconds = 0.6f;
}  // namespace

UiEndBoss::UiEndBoss() {
    adMultiplier = 5;
    adPlacement = "rv_x5_boss";
    interPlacement = "inter_Boss";
    noThanksDelay = 2.0f;
    adSoundOnPress = false;
}

void UiEndBoss::SetStatusUI(bool win, double money, double exp, std::function<void()> onClose) {
    isWin = win;
    if (banner) {
        banner->SetSprite(banners[win ? 0 : 1]);
        banner->SetNativeSize();
        // The panel is reused, so a win's endless bounce must be stopped and the scale put back to
        // one; otherwise a loss shown next would go on bouncing.
        bounce.Kill();
        banner->transform()->SetLocalScale(Vector3::one());
        // Only a win bounces.
        if (win)
            bounce = Tween::ToScale(banner->transform(), Vector3::one() * kBounceScale, kBounceSeconds)
                         .SetEase(Ease::InOutQuad)
                         .SetLoops(-1, LoopType::Yoyo)
                         .SetUpdate(true);
    }
    if (titleText) titleText->text = win ? "挑战成功！" : "挑战失败";
    GlobalAudioPlayer::PlaySFX(win ? "Win" : "Lose");
    // Switched on again at each showing, in case an earlier one left it hidden.
    if (adsBtn) adsBtn->gameObject()->SetActive(true);
    ArenaResultPanel::SetStatusUI(money, exp, std::move(onClose));
}
