#pragma once
// A headless world with a screen of a chosen size, one canvas and the interface systems, for interface
// motion that needs no game.
#include "platform/render/RenderSystem.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"

struct MotionWorld {
    World world;
    EventSystem* events;
    Canvas* canvas;

    explicit MotionWorld(int w = 1080, int h = 1920) {
        world.MakeCurrent();
        RenderSystem::Of(world)->SetScreenSize(w, h);
        UISystem::Of(world);
        events = EventSystem::Of(world);
        canvas = UIFactory::CreateCanvas(world, "Canvas");
    }
    RectTransform* root() const { return canvas->rectTransform(); }
    void Step(float seconds) { world.StepSeconds(seconds); }
};
