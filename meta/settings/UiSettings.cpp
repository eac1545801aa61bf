#include "meta/settings/UiSettings.h"

#include "core/CurrentMiniGame.h"
#include "core/GameManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/camera/CameraController.h"

namespace {
void Bind(Button* button, std::function<void()> action) {
    if (button) button->onClick.SetListener(std::move(action));
}
void Show(Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}
}  // namespace

void UiSettings::Start() {
    Bind(closeBtn, [this] { Close(); });
    Bind(continueBtn, [this] { Close(); });
    for (size_t index = 0; index < otherGameBtns.size(); ++index) {
        Button* link = otherGameBtns[index];
        const std::string& id = otherGameIds[index];
        Show(link, !id.empty());
        Bind(link, [id] { Application::OpenStorePage(id); });
    }
    Bind(exitBtn, [this] {
        GlobalAudioPlayer::PlaySFX("OpenPop");
        if (uiExit) uiExit->SetActive(true);
    });
    Bind(notExitBtn, [this] {
        GlobalAudioPlayer::PlaySFX("ClosePop");
        if (uiExit) uiExit->SetActive(false);
    });
    Bind(confirmExitBtn, [] { Application::Quit(); });
    Bind(menuBtn, [this] { Menu(); });
    BindAudio();
}

void UiSettings::BindAudio() {
    AudioPlayer* player = GlobalAudioPlayer::audioPlayer.get();
    if (!player) {
        Log::Warning("[settings] no audio player; the sound and music switches do nothing");
        return;
    }
    player->BindSettings(sfxBtn, bgmBtn, goSfxStatus, goBGMStatus);
}

void UiSettings::OnEnable() {
    GameManager::isPausing = true;
    Time::SetTimeScale(0.0f);
    // The camera controller brings the clock back after closing; make sure the world has one.
    CameraController::i();
    const bool inArena = GameManager::i && GameManager::i->currentMiniGame != CurrentMiniGame::None;
    Show(continueBtn, inArena);
    Show(menuBtn, inArena);
}

// The clock is not restarted here: the camera controller eases it back to full speed once the pause
// flag is clear.
void UiSettings::OnDisable() {
    GameManager::isPausing = false;
}

void UiSettings::Open() {
    GlobalAudioPlayer::PlaySFX("OpenPop");
    gameObject()->SetActive(true);
}

void UiSettings::Close() {
    GlobalAudioPlayer::PlaySFX("ClosePop");
    gameObject()->SetActive(false);
}

void UiSettings::Menu() {
    gameObject()->SetActive(false);
    // Leaving an arena belongs to its controller; in the slap duel and the hub closing is all there is.
}
