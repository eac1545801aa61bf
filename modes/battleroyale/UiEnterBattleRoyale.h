#pragma once
// The battle royale's entry panel: the io arena's map carousel and toggles, and the level to be played,
// "等级 " and the row number counted from 1. The fight button counts for the daily mission of fights
// started.
#include "modes/io/UIEnterIo.h"

class Text;

class UiEnterBattleRoyale : public UIEnterIo {
public:
    static constexpr int kFightStartedMission = 8;

    Text* levelStage = nullptr;

    UiEnterBattleRoyale();
    // "等级 " + the level row, counted from 1.
    void ShowLevel();

    void OnEnable() override;

protected:
    void OnFight() override;
};
