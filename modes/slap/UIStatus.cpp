/*
 * Writes a fighter's hit points as text at once and moves the bar to the matching share, at once
 * or over time.
 */
#include "modes/slap/UIStatus.h"

#include "core/Util.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"

std::string UIStatus::HpText(double current, double max) {
    return Util::Convert(current) + " / " + Util::Convert(max);
}

void UIStatus::Show(double current, double max, float seconds) {
    if (hpTxt) hpTxt->text = HpText(current, max);
    if (!hpBar) return;
    // 30 of 120 fills 0.25; a maximum of 0 gives an empty bar instead of a division by zero.
    const float share = max > 0 ? static_cast<float>(current / max) : 0.0f;
    Tween::Kill(hpBar);
    if (seconds <= 0)
        hpBar->SetFillAmount(share);
    else
        UITween::ToFillAmount(hpBar, share, seconds).SetEase(Ease::Linear);
}
