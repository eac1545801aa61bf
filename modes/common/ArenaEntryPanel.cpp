/*
 * Binds both buttons once, on Awake. A press of the fight button reads the chosen map from the
 * toggles, hands it with the hero to the controller registered for `mode`, and then hides the
 * panel.
 */
#include "modes/common/ArenaEntryPanel.h"

#include "combat/PlayerManager.h"
#include "core/GameManager.h"
#include "modes/common/ArenaController.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "presentation/audio/GlobalAudioPlayer.h"

void ArenaEntryPanel::Awake() {
    Ref<ArenaEntryPanel> self(this);
    // The listeners hold a Ref and test it first, so a press that outlives the panel does nothing.
    if (fightBtn)
        fightBtn->onClick.SetListener([self] {
            if (!self) return;
            GlobalAudioPlayer::PlaySFX("Button");
            self->OnFight();
            self->gameObject()->SetActive(false);
        });
    if (closeBtn)
        closeBtn->onClick.SetListener([self] {
            if (!self) return;
            GlobalAudioPlayer::PlaySFX("ClosePop");
            self->gameObject()->SetActive(false);
        });
}

int ArenaEntryPanel::MapId() const {
    // The index counts the toggle's place under its parent, so reordering the children renumbers
    // the maps: the third child active gives map 2. No active toggle also gives map 0.
    Toggle* active = toggleGroup ? toggleGroup->GetFirstActiveToggle() : nullptr;
    return active ? active->transform()->GetSiblingIndex() : 0;
}

void ArenaEntryPanel::OnFight() {
    ArenaController* arena = ArenaController::Of(mode);
    if (!arena) {
        Log::Error("[arena] entry panel '{}': no controller of mode {}", name(), ToString(mode));
        return;
    }
    arena->SpawnMap(GameManager::i ? GameManager::i->player : nullptr, MapId());
}
