/*
 * Ties the entry panel's showing, hiding and buttons to SlapManager: showing sets the duel up, and
 * hiding takes the preview down.
 */
#include "modes/slap/UiEnterSlap.h"

#include "meta/missions/DailyTaskController.h"
#include "modes/slap/SlapManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "presentation/audio/GlobalAudioPlayer.h"

namespace {
// The daily mission "start a slap duel".
constexpr int kMissionSlap = 5;
}  // namespace

void UiEnterSlap::Awake() {
    Ref<UiEnterSlap> self(this);
    if (fightBtn)
        fightBtn->onClick.SetListener([self] {
            if (!self) return;
            // Progress counts when fight is pressed, whatever the duel's result.
            DailyTaskController::UpdateDailyTaskProgress(1, kMissionSlap);
            GlobalAudioPlayer::PlayMusic("BGMCheer");
            GlobalAudioPlayer::PlaySFX("Button");
            // The duel is entered before the panel hides, because hiding runs OnDisable, which
            // cuts the camera if the preview is still on.
            if (SlapManager::i) SlapManager::i->EnterSlap();
            self->gameObject()->SetActive(false);
        });
    if (closeBtn)
        closeBtn->onClick.SetListener([self] {
            if (!self) return;
            if (SlapManager::i && SlapManager::i->renderTexture)
                SlapManager::i->renderTexture->SetActive(false);
            GlobalAudioPlayer::PlaySFX("ClosePop");
            self->gameObject()->SetActive(false);
        });
}

void UiEnterSlap::OnEnable() {
    if (SlapManager::i) SlapManager::i->SetUp();
}

void UiEnterSlap::OnDisable() {
    SlapManager* manager = SlapManager::i;
    // A preview that is already off, as after the close button, ends the work here; the camera is
    // cut only when this method is what hides the preview.
    if (!manager || !manager->renderTexture || !manager->renderTexture->activeSelf()) return;
    manager->renderTexture->SetActive(false);
    // Back to the hub's view at once, not gliding over from the preview.
    manager->CutCamera();
}
