/*
 * Walks the authored steps by a saved index and announces them through static hooks. Begin decides
 * whether the tutorial still applies, StartTutorial announces the current step a frame later, and
 * NextState advances the index and calls StartTutorial again. Once the index passes the last step,
 * the saved tutorial flag is cleared. The static methods that need the step list reach it through
 * i, which Awake sets and OnDestroy clears, and without it they do nothing or return an empty
 * result.
 */
#include "core/TutorialController.h"

#include "core/PrefBool.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/TutorialStep.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

TutorialController* TutorialController::i = nullptr;

namespace {
const PrefBool& SavedIsTutorial() {
    // Only the key and default are kept here; each Get still reads the store.
    static const PrefBool pref(SavedKeys::IsTutorial, SavedKeys::IsTutorialDefault);
    return pref;
}
const PrefInt& SavedState() {
    static const PrefInt pref(SavedKeys::CurrentStateTutorial, 0);
    return pref;
}
}  // namespace

bool TutorialController::isTutorial() {
    return SavedIsTutorial().Get();
}
void TutorialController::isTutorial(bool value) {
    SavedIsTutorial().Set(value);
}
int TutorialController::CurrentStateTutorial() {
    return SavedState().Get();
}
void TutorialController::CurrentStateTutorial(int value) {
    SavedState().Set(value);
}

std::string_view TutorialController::CurrentStateName() const {
    int index = CurrentStateTutorial();
    if (index >= 0 && index < static_cast<int>(actionsTutorial.size()))
        return actionsTutorial[index].nameState;
    // Past the end is the finished tutorial; a negative index is a damaged save.
    if (index < 0 && !badIndexLogged) {
        badIndexLogged = true;
        Log::Error("[tutorial] saved \"{}\" is {}, outside the {} authored steps; no step is current",
                   SavedKeys::CurrentStateTutorial, index, actionsTutorial.size());
    }
    return {};
}

std::string_view TutorialController::CurrentStepName() {
    return i ? i->CurrentStateName() : std::string_view{};
}

// The pointer leads into the instance's own step list, so it must not be kept beyond the life of
// that instance. Null when no step is current.
ActionState* TutorialController::CurrentAction() {
    if (!i) return nullptr;
    const int index = CurrentStateTutorial();
    if (index < 0 || index >= static_cast<int>(i->actionsTutorial.size())) return nullptr;
    return &i->actionsTutorial[index];
}

void TutorialController::Begin() {
    if (!isTutorial()) return;
    const int level = PrefInt(SavedKeys::LevelCurrent, 0).Get();
    // Clears the flag for good but leaves the saved step index as it was.
    if (level > kReleaseAboveLevel) {
        Log::Debug("[tutorial] the hero is at level index {}; the tutorial is skipped", level);
        isTutorial(false);
        return;
    }
    const int index = CurrentStateTutorial();
    if (index < 0) {
        Log::Error("[tutorial] saved \"{}\" is {}; the tutorial starts over from its first step",
                   SavedKeys::CurrentStateTutorial, index);
        // Repaired before StartTutorial, which returns without announcing anything on a negative
        // index.
        CurrentStateTutorial(0);
    }
    StartTutorial();
}

void TutorialController::StartTutorial() {
    const int index = CurrentStateTutorial();
    // With 5 steps the last index is 4; NextState makes it 5, and the tutorial ends here.
    if (index >= static_cast<int>(actionsTutorial.size())) {
        isTutorial(false);
        return;
    }
    if (index < 0) return;  // a damaged index names no step (logged by CurrentStateName)
    // Drops an announcement still waiting for its frame, so two advances within one frame announce
    // only the later step.
    StopCoroutine(pendingStep);
    pendingStep = StartCoroutine(RunStepNextFrame(actionsTutorial[index].nameState));
}

// The name is taken by value so that the coroutine owns it across the wait.
Routine TutorialController::RunStepNextFrame(std::string step) {
    co_await NextFrame();
    OnStepStart()(step);
}

void TutorialController::NextState() {
    if (!i) return;
    // Saved before the step is announced, so a restart resumes at the new step.
    CurrentStateTutorial(CurrentStateTutorial() + 1);
    i->StartTutorial();
}

void TutorialController::NextStepInState(int id) {
    if (!i) return;
    const std::string step(i->CurrentStateName());
    if (step.empty()) return;
    // This step ignores the caller's id and sends a running count: from 0, the next two calls send
    // 1 and 2.
    if (step == TutorialStep::EnterBoss) id = ++i->idEnterBoss;
    OnStepProgress()(step, id);
}

void TutorialController::Draw() {
    OnGuideLine()(true);
}
void TutorialController::EndDraw() {
    OnGuideLine()(false);
}

Hook<void(std::string_view)>& TutorialController::OnStepStart() {
    static Hook<void(std::string_view)> hook;
    return hook;
}
Hook<void(std::string_view, int)>& TutorialController::OnStepProgress() {
    static Hook<void(std::string_view, int)> hook;
    return hook;
}
Hook<void(bool)>& TutorialController::OnGuideLine() {
    static Hook<void(bool)> hook;
    return hook;
}

void TutorialController::Awake() {
    // The first instance keeps its place; a later one destroys its own game object and never takes
    // over i.
    if (i && i != this) {
        duplicate = true;
        world()->Destroy(gameObject());
        return;
    }
    i = this;
}

void TutorialController::OnDestroy() {
    // Cleared only by the instance that owns it, so a duplicate going away does not cut off the
    // live one.
    if (!duplicate && i == this) i = nullptr;
}
