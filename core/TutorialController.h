#pragma once
// The first-run tutorial: a saved list position over the authored steps. This holds the state every gate
// reads (whether the tutorial runs and which step is current) and the three calls gameplay reports
// progress through (isTutorial, NextStepInState, NextState). The steps' own operations, the pages and the
// guide line live with the tutorial (meta/tutorial) and answer the hooks below, so that the training loop,
// the hub markers and the arenas below it can report progress.
#include <string>
#include <string_view>
#include <vector>

#include "core/Hook.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"

// One authored step. nameState is also the name of the controller operation that starts the step.
struct ActionState {
    std::string nameState;
    GameObject* tutUI = nullptr;  // the step's full-screen overlay, if it has one
    bool waitTriggerToNextState = false;
};

class TutorialController : public Component {
public:
    static TutorialController* i;

    std::vector<ActionState> actionsTutorial;
    int idEnterBoss = 0;  // page counter of the boss overlay; not saved

    // Saved "isTutorial" (1 while the tutorial runs; 1 on a fresh install).
    static bool isTutorial();
    static void isTutorial(bool value);
    // Saved "currentStateTutorial": index into actionsTutorial.
    static int CurrentStateTutorial();
    static void CurrentStateTutorial(int value);

    // The current step's name; empty when the saved index is outside the authored list (logged once).
    std::string_view CurrentStateName() const;
    // The same through the instance; empty without one.
    static std::string_view CurrentStepName();
    // The current step, or null when none is (finished, damaged index, no instance).
    static ActionState* CurrentAction();

    // The game has started: nothing once the tutorial is over; a hero above level index 2 is released from
    // it; a damaged (negative) step index is logged and the tutorial starts over from its first step;
    // otherwise StartTutorial.
    void Begin();
    // Finished when the index is past the last step; otherwise the current step's operation runs on the
    // next frame.
    void StartTutorial();

    // Ends the current step and starts the next one (or finishes the tutorial).
    static void NextState();
    // Progress `id` within the current step, handed to the step's own operation; the boss step counts its
    // pages itself and ignores the id.
    static void NextStepInState(int id);
    // The guide line to the current step's target: shown / hidden.
    static void Draw();
    static void EndDraw();

    // The step operations answer these (meta/tutorial). A step name outside the authored five reaches
    // them too, and they ignore it.
    static Hook<void(std::string_view step)>& OnStepStart();
    static Hook<void(std::string_view step, int id)>& OnStepProgress();
    static Hook<void(bool shown)>& OnGuideLine();

    void Awake() override;
    void OnDestroy() override;

    static constexpr int kReleaseAboveLevel = 2;

private:
    Routine RunStepNextFrame(std::string step);
    RoutineHandle pendingStep;
    bool duplicate = false;
    mutable bool badIndexLogged = false;
};
