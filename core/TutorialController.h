#pragma once
// The first-run tutorial: a saved list position over the authored steps. This holds the state every gate
// reads (whether the tutorial runs and which step is current); the steps' own operations come with the
// rest of the tutorial.
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"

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

    void Awake() override;
    void OnDestroy() override;

private:
    bool duplicate = false;
    mutable bool badIndexLogged = false;
};
