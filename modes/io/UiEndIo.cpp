/*
 * Fills the io result panel: the constructor sets its advert values, and SetStatusUI adds a sound
 * and the kill count before the shared panel takes the rewards and the close callback.
 */
#include "modes/io/UiEndIo.h"

#include <string>

#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"

UiEndIo::UiEndIo() {
    adMultiplier = 4;
    adPlacement = "rv_x5_io";
    interPlacement = "inter_io";
}

void UiEndIo::SetStatusUI(int totalKill, double rewardMoney, double rewardExp,
                          std::function<void()> onClose) {
    GlobalAudioPlayer::PlaySFX("Lose");
    if (totalKillText) totalKillText->text = std::to_string(totalKill);
    ArenaResultPanel::SetStatusUI(rewardMoney, rewardExp, std::move(onClose));
}
