/*
 * Passes one SDL event through the input system, then the interface's pointers, then the window's
 * own reactions to focus, resizing and F12. RunWindow calls Handle for the events it polls, before
 * it steps the game, with the sizes in drawable pixels and in window units. The world is held by
 * reference and must outlive the pump.
 */
#include "WindowPump.h"

#include <SDL2/SDL.h>

#include <chrono>

#include "platform/input/InputSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SdlPointerBridge.h"

WindowPump::WindowPump(World& w, std::filesystem::path folder) : world(w), screenshots(std::move(folder)) {}

void WindowPump::Handle(const SDL_Event& e, int dw, int dh, int ww, int wh) {
    InputSystem::Of(world).HandleSdlEvent(e);
    // The input system has already seen the event by now, so one the interface takes is kept only
    // from the switch below.
    if (SdlPointerBridge::Handle(*EventSystem::Of(world), e, dw, dh, ww, wh)) return;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::FocusChanged().OnNext(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A player who switches away may never come back: what they earned is written now.
                PlayerPrefs::Save();
                Application::FocusChanged().OnNext(false);
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Both systems get the drawable size, as in RunWindow's setup, so drawing and
                // input keep measuring the same screen.
                RenderSystem::Of(world)->SetScreenSize(dw, dh);
                InputSystem::Of(world).SetScreenSize(dw, dh);
            }
            break;
        case SDL_KEYDOWN:
            // Holding the key down sends repeats; skipping them gives one picture per press.
            if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
                auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
                auto file = screenshots / ("screenshot-" + std::to_string(stamp) + ".png");
                RenderSystem::Of(world)->RequestScreenshot(file);
                Log::Debug("[app] screenshot {}", file.string());
            }
            break;
        default:
            break;
    }
}
