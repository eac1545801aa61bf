/*
 * Holds a process-wide quit flag, which Quit only raises and callers must poll, and one focus
 * Subject shared by all callers.
 */
#include "platform/services/Application.h"

#include <atomic>

#include "platform/runtime/Log.h"

namespace {
// Atomic, so one thread may request the quit while another polls.
std::atomic<bool> quit{false};
}

namespace Application {
void Quit() {
    quit = true;
}
bool QuitRequested() {
    return quit;
}
void ResetQuit() {
    quit = false;
}
bool OpenStorePage(const std::string& applicationId) {
    Log::Debug("[services] no store on this platform; cannot open the page of {}", applicationId);
    return false;
}
Subject<bool>& FocusChanged() {
    static Subject<bool> subject;
    return subject;
}
}  // namespace Application
