#pragma once
// The settings panel: pauses the game while it is shown (pause flag set, time scale 0), holds the sound
// and music switches (bound by the audio player), links to the store pages of two other games of ours, a
// quit flow with confirmation, and inside an arena buttons to continue or to leave it. Its buttons are
// bound when the panel first starts; it lives hidden under the main canvas and is shown with Open().
#include <array>
#include <string>

#include "platform/runtime/Component.h"

class Button;

class UiSettings : public Component {
public:
    Button* closeBtn = nullptr;
    // On (index 0) and off (index 1) marks of each switch.
    std::array<GameObject*, 2> goSfxStatus{};
    std::array<GameObject*, 2> goBGMStatus{};
    Button* sfxBtn = nullptr;
    Button* bgmBtn = nullptr;
    Button* exitBtn = nullptr;
    // Store links and the application ids they open; a link without an id is kept hidden.
    std::array<Button*, 2> otherGameBtns{};
    std::array<std::string, 2> otherGameIds{};
    GameObject* uiExit = nullptr;
    Button* confirmExitBtn = nullptr;
    Button* notExitBtn = nullptr;
    // Shown only inside an arena.
    Button* continueBtn = nullptr;
    Button* menuBtn = nullptr;

    // The head-up settings button: plays "OpenPop" and shows the panel.
    void Open();
    // Plays "ClosePop" and hides the panel.
    void Close();
    // Hides the panel, then leaves the current arena.
    void Menu();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BindAudio();
};
