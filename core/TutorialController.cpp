#include "core/TutorialController.h"

#include "core/PrefBool.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

TutorialController* TutorialController::i = nullptr;

namespace {
const PrefBool& SavedIsTutorial() {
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

void TutorialController::Awake() {
    if (i && i != this) {
        duplicate = true;
        world()->Destroy(gameObject());
        return;
    }
    i = this;
}

void TutorialController::OnDestroy() {
    if (!duplicate && i == this) i = nullptr;
}
