#pragma once
// The tutorial's step operations: each step of TutorialController's list is started by the operation of
// its name here, and the progress the game reports (NextStepInState) reaches the step's Show… operation.
// Steps: a first boss fight with instruction pages, a first training visit with a finger on the upgrade
// button, a walk to the io arena, one to the battle royale, and a last line to the boss area.
#include <memory>
#include <string_view>

#include "core/CurrentMiniGame.h"
#include "core/Hook.h"
#include "core/TutorialController.h"
#include "platform/runtime/Component.h"

class DirectionArrow;
class Transform;

class TutorialSteps : public Component {
public:
    static TutorialSteps* i;

    DirectionArrow* directionArrow = nullptr;
    GameObject* fingerUpgrade = nullptr;  // on the training panel, over its upgrade button
    GameObject* backBtn = nullptr;        // the training panel's back button
    Transform* targetTrain = nullptr;     // the line's first target: a training station
    Transform* targetIO = nullptr;
    Transform* targetBattleRoyale = nullptr;
    Transform* targetBoss = nullptr;

    // The boss the tutorial's fight is against (a row of bosses.json): a strong one, a taste of what
    // training is for. No row is one a new hero beats (the weakest still fells it in four blows while it
    // needs some forty), and the step ends on either side's fall.
    static constexpr int kTutorialBoss = 4;
    // After the last page the boss stands still this long before it fights.
    static constexpr float kBossWakeSeconds = 7.0f;
    // A new hero in a station loses the back button this long after entering, unless it upgrades first.
    static constexpr float kHideBackSeconds = 2.1f;

    // The boss fight answers these (it stands above the tutorial): enter boss `id` for the tutorial with
    // the hero, at once and passive; false when there is no boss fight to enter.
    static Query<bool(int bossId)>& EnterTutorialBoss();
    // The tutorial boss stays idle while passive.
    static Hook<void(bool passive)>& SetBossPassive();

    // Step operations, by step name.
    void EnterBoss();
    void EnterTrainATK();
    void EnterIO();
    void EnterBattleRoyale();
    void EnterBoss2();
    void ShowTutorialEnterBoss(int page);
    void ShowTutorialTrain(int id);
    void ShowTutorialEnterIo(int id);
    void ShowTutorialEnterBattleRoyale(int id);
    void ShowTutorialEnterBoss2(int id);

    // The line is a hub thing: asked for while an arena is open, it waits until the hero is back.
    void Draw();
    void EndDraw();

    void Awake() override;
    void OnDestroy() override;

private:
    void StartStep(std::string_view step);
    void Progress(std::string_view step, int id);
    void HideBackButton();
    void ArenaMarkerStep(int id);
    void WakeBoss();
    ActionState* Step(std::string_view step);
    void DrawTo(Transform* target);
    void OnModeChanged(CurrentMiniGame mode);
    Routine DrawNextFrame();

    std::unique_ptr<Hook<void(std::string_view)>::Registration> onStart;
    std::unique_ptr<Hook<void(std::string_view, int)>::Registration> onProgress;
    std::unique_ptr<Hook<void(bool)>::Registration> onLine;
    std::unique_ptr<Hook<void(CurrentMiniGame)>::Registration> onMode;
    bool drawInHub = false;  // asked for during a fight
    RoutineHandle pendingDraw;
};
