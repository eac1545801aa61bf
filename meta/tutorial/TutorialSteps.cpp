/*
 * Turns the tutorial controller's signals into changes in the hub and the boss fight. Awake
 * subscribes to four hooks: a step start goes through StartStep, a progress report through
 * Progress, a guide line request to Draw or EndDraw, and a change of mini-game to OnModeChanged.
 * Both dispatchers pick the operation by step name, and the operations move the tutorial on
 * through TutorialController::NextState. The line's state, drawInHub and pendingDraw, carries a
 * request made inside an arena over to the hub.
 */
#include "meta/tutorial/TutorialSteps.h"

#include <string>

#include "core/GameManager.h"
#include "core/TutorialStep.h"
#include "meta/tutorial/DirectionArrow.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"

TutorialSteps* TutorialSteps::i = nullptr;

namespace {
// The boss overlay's children: pages 0 to 2, then a hint shown with every page.
constexpr int kPages = 3;
constexpr int kHintChild = 3;
}  // namespace

// The static sits inside the function so that it is built on the first call, whatever order the
// globals of different files are initialised in. SetBossPassive does the same.
Query<bool(int)>& TutorialSteps::EnterTutorialBoss() {
    static Query<bool(int)> query(false);
    return query;
}

Hook<void(bool)>& TutorialSteps::SetBossPassive() {
    static Hook<void(bool)> hook;
    return hook;
}

void TutorialSteps::Awake() {
    // A duplicate leaves before it subscribes; otherwise one step start would run its operation
    // twice.
    if (i && i != this) {
        Log::Error("[tutorial] a second step list '{}' is ignored", name());
        return;
    }
    i = this;
    // The callbacks capture `this`, so no registration may outlive the component; OnDestroy resets
    // all four.
    onStart = std::make_unique<Hook<void(std::string_view)>::Registration>(
        TutorialController::OnStepStart(), [this](std::string_view step) { StartStep(step); });
    onProgress = std::make_unique<Hook<void(std::string_view, int)>::Registration>(
        TutorialController::OnStepProgress(), [this](std::string_view step, int id) { Progress(step, id); });
    onLine = std::make_unique<Hook<void(bool)>::Registration>(TutorialController::OnGuideLine(),
                                                              [this](bool shown) {
                                                                  if (shown)
                                                                      Draw();
                                                                  else
                                                                      EndDraw();
                                                              });
    onMode = std::make_unique<Hook<void(CurrentMiniGame)>::Registration>(
        GameManager::OnChangeMiniGame(), [this](CurrentMiniGame mode) { OnModeChanged(mode); });
}

void TutorialSteps::OnDestroy() {
    onStart.reset();
    onProgress.reset();
    onLine.reset();
    onMode.reset();
    // An ignored duplicate is destroyed without clearing the pointer to the real list.
    if (i == this) i = nullptr;
}

void TutorialSteps::StartStep(std::string_view step) {
    if (step == TutorialStep::EnterBoss)
        EnterBoss();
    else if (step == TutorialStep::EnterTrainATK)
        EnterTrainATK();
    else if (step == TutorialStep::EnterIO)
        EnterIO();
    else if (step == TutorialStep::EnterBattleRoyale)
        EnterBattleRoyale();
    else if (step == TutorialStep::EnterBoss2)
        EnterBoss2();
    else
        Log::Warning("[tutorial] step '{}' names no operation; it does nothing", step);
}

// Unlike StartStep, a step name without an operation is passed over silently here.
void TutorialSteps::Progress(std::string_view step, int id) {
    if (step == TutorialStep::EnterBoss)
        ShowTutorialEnterBoss(id);
    else if (step == TutorialStep::EnterTrainATK)
        ShowTutorialTrain(id);
    else if (step == TutorialStep::EnterIO)
        ShowTutorialEnterIo(id);
    else if (step == TutorialStep::EnterBattleRoyale)
        ShowTutorialEnterBattleRoyale(id);
    else if (step == TutorialStep::EnterBoss2)
        ShowTutorialEnterBoss2(id);
}

// Searches the controller's list by name and returns a pointer into that list, so use it at once
// rather than store it. Null means no controller or no such step, and callers have to check for
// it.
ActionState* TutorialSteps::Step(std::string_view step) {
    TutorialController* controller = TutorialController::i;
    if (!controller) return nullptr;
    for (ActionState& action : controller->actionsTutorial)
        if (action.nameState == step) return &action;
    return nullptr;
}

void TutorialSteps::Draw() {
    if (GameManager::i && GameManager::i->currentMiniGame != CurrentMiniGame::None) {
        drawInHub = true;
        return;
    }
    if (directionArrow) directionArrow->Draw();
}

// Drops all three forms a line can have: one remembered for the hub, one waiting for the next
// frame, and one already drawn. Leaving out either of the first two would let a cancelled line
// show up later.
void TutorialSteps::EndDraw() {
    drawInHub = false;
    StopCoroutine(pendingDraw);
    if (directionArrow) directionArrow->EndDraw();
}

// An arena hides the line (it would stretch from the arena down to the hub); one asked for meanwhile is
// drawn once the hero stands in the hub again, which is a frame after the mode changes back.
void TutorialSteps::OnModeChanged(CurrentMiniGame mode) {
    if (mode != CurrentMiniGame::None) {
        EndDraw();
        return;
    }
    if (!drawInHub) return;
    drawInHub = false;
    // Two quick returns to the hub leave one waiting draw, not two.
    StopCoroutine(pendingDraw);
    pendingDraw = StartCoroutine(DrawNextFrame());
}

Routine TutorialSteps::DrawNextFrame() {
    co_await NextFrame();
    Draw();
}

// The target is set even when Draw only remembers the request, so the line drawn later in the hub
// already leads to the right place.
void TutorialSteps::DrawTo(Transform* target) {
    if (directionArrow) directionArrow->target = target;
    Draw();
}

// The first fight: the boss stands still while the pages explain the controls, and for a while after.
void TutorialSteps::EnterBoss() {
    if (TutorialController::i) TutorialController::i->idEnterBoss = 0;
    SetBossPassive()(true);
    if (!EnterTutorialBoss()(kTutorialBoss)) {
        // Without a boss fight the new player would wait for nothing: the step is passed.
        Log::Warning("[tutorial] no boss fight to open; the tutorial goes on without it");
        TutorialController::NextState();
        return;
    }
    ActionState* step = Step(TutorialStep::EnterBoss);
    if (step && step->tutUI) {
        if (auto* tap = step->tutUI->GetComponent<Button>()) {
            // The step can be started more than once on the same overlay. A listener left from the
            // last start would report each tap twice and skip a page.
            tap->onClick.RemoveAllListeners();
            tap->onClick.AddListener([] { TutorialController::NextStepInState(0); });
        }
        step->tutUI->SetActive(true);
    }
    ShowTutorialEnterBoss(0);
}

// Pages 0 to 2 show their own child plus the hint: page 1 turns on children 1 and 3 and turns the
// others off. Page 3 has no content; it closes the overlay and starts the boss's wake timer.
void TutorialSteps::ShowTutorialEnterBoss(int page) {
    ActionState* step = Step(TutorialStep::EnterBoss);
    GameObject* overlay = step ? step->tutUI : nullptr;
    if (overlay) {
        Transform* pages = overlay->transform();
        for (int k = 0; k < pages->childCount(); ++k)
            pages->GetChild(k)->gameObject()->SetActive(k == page || k == kHintChild);
    }
    if (page < kPages) return;
    if (overlay) overlay->SetActive(false);
    // If the closing page is reported again, the 7 seconds start over instead of a second wake-up
    // being queued.
    CancelInvoke(&TutorialSteps::WakeBoss);
    Invoke(&TutorialSteps::WakeBoss, kBossWakeSeconds);
}

void TutorialSteps::WakeBoss() {
    SetBossPassive()(false);
}

void TutorialSteps::EnterTrainATK() {
    ShowTutorialTrain(0);
}

// Progress of the training visit: 0 draws the line to the station, 1 swaps it for the finger on
// the upgrade button, 2 follows an upgrade, and 3 ends the step. Ids 2 and 3 can arrive before or
// after the back button was hidden, so both cancel the timer and show the button.
void TutorialSteps::ShowTutorialTrain(int id) {
    ActionState* step = Step(TutorialStep::EnterTrainATK);
    switch (id) {
        case 0:
            DrawTo(targetTrain);
            break;
        case 1:
            EndDraw();
            if (fingerUpgrade) fingerUpgrade->SetActive(true);
            if (step) step->waitTriggerToNextState = true;
            CancelInvoke(&TutorialSteps::HideBackButton);
            // The hide is delayed, so an upgrade can overtake it. With one at 1.5 s, a timer left
            // running would still take the button away at 2.1 s, just after id 2 had shown it.
            Invoke(&TutorialSteps::HideBackButton, kHideBackSeconds);
            break;
        case 2:
            CancelInvoke(&TutorialSteps::HideBackButton);
            if (fingerUpgrade) fingerUpgrade->SetActive(false);
            if (backBtn) backBtn->SetActive(true);
            // Each later upgrade tap passes through here again.
            if (step) step->waitTriggerToNextState = true;
            break;
        case 3:
            CancelInvoke(&TutorialSteps::HideBackButton);
            if (fingerUpgrade) fingerUpgrade->SetActive(false);
            if (backBtn) backBtn->SetActive(true);
            // Takes back the flag that ids 1 and 2 set, before the step is left.
            if (step) step->waitTriggerToNextState = false;
            TutorialController::NextState();
            break;
        default:
            break;
    }
}

void TutorialSteps::HideBackButton() {
    if (backBtn) backBtn->SetActive(false);
}

void TutorialSteps::EnterIO() {
    DrawTo(targetIO);
}

void TutorialSteps::ShowTutorialEnterIo(int id) {
    ArenaMarkerStep(id);
}

void TutorialSteps::EnterBattleRoyale() {
    DrawTo(targetBattleRoyale);
}

void TutorialSteps::ShowTutorialEnterBattleRoyale(int id) {
    ArenaMarkerStep(id);
}

// 0: the line leads to the marker; 1: the hero stands in it; 2: back in the hub from its arena.
void TutorialSteps::ArenaMarkerStep(int id) {
    // Draws towards the target that EnterIO or EnterBattleRoyale set; the target is not chosen
    // again here.
    if (id == 0)
        Draw();
    else if (id == 1)
        EndDraw();
    else if (id == 2)
        TutorialController::NextState();
}

void TutorialSteps::EnterBoss2() {
    if (directionArrow) directionArrow->target = targetBoss;
    ShowTutorialEnterBoss2(0);
}

// The step is passed in the same call that starts it, while the line stays drawn. Other ids are
// ignored, so a late report cannot call NextState a second time.
void TutorialSteps::ShowTutorialEnterBoss2(int id) {
    if (id != 0) return;
    Draw();
    TutorialController::NextState();
}
