#pragma once
// The slap duel: the hero and one opponent from a ladder of strengths take turns slapping on a stage of
// their own. The entry panel sets both fighters up (the hero first to slap); the hero's slap is decided by
// the power bar, the opponent's by its odds row; a slap changes the turn 4 s later until one fighter has
// no hit points. A win pays 80 x 1.025^P money and ceil(P / 100) x 5 experience (P the rung's strength)
// and moves the ladder one rung up; a loss pays the share of the opponent's hit points taken.
#include <string>
#include <vector>

#include "core/data/SkillLevel.h"
#include "modes/slap/ColorSection.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector3.h"

class CameraNoise;
class EnemySkinManager;
class GameObject;
class PlayerSkinManager;
class SlapStat;
class Text;
class UiEndSlap;
class UiEnterSlap;

class SlapManager : public Component {
public:
    static SlapManager* i;

    UiEnterSlap* uiEnterSlap = nullptr;
    UiEndSlap* uiEndSlap = nullptr;
    std::vector<SkillLevel> skillLevels;
    GameObject* renderTexture = nullptr;  // the live preview of both fighters behind the entry panel
    GameObject* powerBar = nullptr;       // shown only while the hero may slap
    SlapStat* playerStat = nullptr;
    SlapStat* enemyStat = nullptr;
    GameObject* enemyCam = nullptr;
    // Shown with enemyCam: the display's word that the opponent is about to slap.
    GameObject* enemyTurnHint = nullptr;
    std::vector<int32_t> levelEnemy;
    GameObject* slapGO = nullptr;  // the stage
    GameObject* uiSlap = nullptr;  // the duel display
    PlayerSkinManager* playerUIPos = nullptr;
    EnemySkinManager* enemyUIPos = nullptr;
    float reward = 0;
    // Where the hero waits, out of sight, while its stand-in fights on the stage (the hub's floor is
    // switched off under it).
    Vector3 heroWaitingPoint{};

    // The ladder rung of the next opponent ("levelCurrentSlap"); a negative saved value reads 0 (logged).
    static int levelCurrent();
    static void levelCurrent(int value);

    // The win's pay at rung strength P, in single precision as the tables are balanced for.
    static double WinMoney(int P);
    static double WinExp(int P);
    // "#7FF46B" when a beats b, "#FF6C67" when it is weaker, "#FFFFFF" when equal.
    static std::string StrengthColor(double a, double b);

    // What the entry panel does each time it is shown: the preview, both fighters, the four texts.
    void SetUp();
    void SpawnPlayerAndEnemy();
    void GetDataMain();
    void GetDataEnemy();
    void PushStatsToUI();
    // The rung's strength P (the rung clamped into the ladder).
    int CurrentStrength() const;

    void EnterSlap();
    void ExitSlap();
    // Hides the power bar (a slap is under way).
    void CheckCurrentTurn();
    void EndTurn();
    void EnemySlap();
    void PlayerSlap(ColorSection color);
    void CheckLose();
    void CheckWin();
    void YouWin();
    void YouLose();
    // Loads the loading scene; for an authored control, nothing in the game calls it.
    void ChangeScene();

    // The stage cameras' shake for a slap landing from `zone`: stronger for a mega slap.
    void ShakeStage(ColorSection zone);
    std::vector<CameraNoise*> stageNoise;

    // The duel runs (from the covered screen on entry to the covered screen on the way back).
    bool InDuel() const { return inDuel; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The next change of the live view cuts instead of gliding across the world.
    void CutCamera();

private:
    void ShowHud(bool shown);

    bool inDuel = false;
    int cutFrames = 0;
    float shakeLeft = 0;
    float savedBlend = -1;
};
