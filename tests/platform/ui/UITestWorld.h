#pragma once
// A headless world with a screen of a chosen size, one canvas and the interface systems.
#include <gtest/gtest.h>

#include "platform/render/RenderSystem.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"

struct UITestWorld {
    World world;
    UISystem* ui;
    EventSystem* events;
    Canvas* canvas;

    explicit UITestWorld(int w = 1080, int h = 1920) {
        world.MakeCurrent();
        RenderSystem::Of(world)->SetScreenSize(w, h);
        ui = UISystem::Of(world);
        events = EventSystem::Of(world);
        canvas = UIFactory::CreateCanvas(world, "Canvas");
    }
    RectTransform* root() const { return canvas->rectTransform(); }
    void Tap(Vector2 p) {
        events->Tap(p);
        events->ProcessPending();
    }
    void Drag(Vector2 from, Vector2 to, int steps = 5) {
        events->PointerDown(0, from);
        for (int i = 1; i <= steps; ++i)
            events->PointerMove(0, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
        events->PointerUp(0, to);
        events->ProcessPending();
    }
    // The same, one move per frame of 1/60 s, as a finger does.
    void DragFrames(Vector2 from, Vector2 to, int steps = 5) {
        events->PointerDown(0, from);
        world.Step(1.0f / 60);
        for (int i = 1; i <= steps; ++i) {
            events->PointerMove(0, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            world.Step(1.0f / 60);
        }
        events->PointerUp(0, to);
        world.Step(1.0f / 60);
    }
};

inline void ExpectRect(const Rect& actual, const Rect& expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.width, expected.width, tol);
    EXPECT_NEAR(actual.height, expected.height, tol);
}
