#pragma once
// The running application: quit, another application's store page, focus changes.
#include <string>

#include "platform/runtime/Subject.h"

namespace Application {
void Quit();
bool QuitRequested();
void ResetQuit();
// No store on a desktop: logs and returns false.
bool OpenStorePage(const std::string& applicationId);
// true when the game regains focus (returns to the foreground), false when it loses it.
Subject<bool>& FocusChanged();
}  // namespace Application
