/*
 * Dresses the shared result panel for a duel's win or loss, then hands the rewards and a wrapped
 * close callback to ArenaResultPanel.
 */
#include "modes/slap/UiEndSlap.h"

#include "platform/runtime/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"

UiEndSlap::UiEndSlap() {
    adMultiplier = 5;
    adPlacement = "rv_x5_Slap";
    interPlacement = "inter_slap";
    noThanksDelay = 2.0f;
    adSoundOnPress = false;
}

void UiEndSlap::SetStatusUI(bool isWin, double money, double exp, std::function<void()> onClose) {
    lastWin = isWin;
    if (banner) {
        banner->SetSprite(banners[isWin ? 0 : 1]);
        banner->SetNativeSize();
        Transform* t = banner->transform();
        // The win's bounce loops without end, so a loss shown after a win would keep bouncing
        // unless it is stopped before the scale is reset.
        Tween::Kill(t);
        t->SetLocalScale(Vector3::one());
        // The win's banner bounces; the loss's stays still.
        if (isWin) Tween::ToScale(t, 1.12f, 0.45f).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
    }
    if (bannerText) bannerText->text = isWin ? "胜利！" : "失败";
    GlobalAudioPlayer::PlaySFX(isWin ? "Win" : "Lose");
    if (adsBtn) adsBtn->gameObject()->SetActive(true);
    // The hub music starts before the caller's callback, so music the callback chooses is not
    // overridden; an empty callback is skipped.
    ArenaResultPanel::SetStatusUI(money, exp, [run = std::move(onClose)] {
        GlobalAudioPlayer::PlayMusic("BGM");
        if (run) run();
    });
}
